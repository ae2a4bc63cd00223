// The headless runner's script: any bytes give ordered steps or one error line, never a crash.
#include <cstdint>
#include <string_view>

#include "app/desktop/script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)Vessik::Duovex::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  return 0;
}
