// The level-data text of the level editing tool: any bytes give rows within the board's bounds or one error,
// never a crash.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "game/level_data_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Vessik::Duovex::EditLevelData> rows;
  (void)Vessik::Duovex::ParseLevelDataText(std::string_view(reinterpret_cast<const char*>(data), size), rows);
  for (const auto& row : rows) {
    if (row.DotsToTopList < 0 || row.DotsToTopList > Vessik::Duovex::kMaxDotsPerList) std::abort();
  }
  return 0;
}
