// The level table (levels.tsv): any bytes give a table of in-range records, never a crash or a hang.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.hpp"
#include "game/level_manager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log log;
  const auto table = Vessik::Duovex::ParseLevelTable(
      std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", log);
  for (const auto& level : table) {
    // Every record handed to the board is within what it can show.
    if (level->DotsToTopList < 0 || level->DotsToTopList > 40 || !std::isfinite(level->rotateDelay))
      std::abort();
  }
  return 0;
}
