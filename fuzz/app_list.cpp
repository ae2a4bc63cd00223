// The cross-promotion list: any bytes give a list of games, each one with this platform's link, never a
// crash.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/app_parse_manager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Vessik::Plus::AppParseManager list(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const Vessik::Plus::AppInfo& app : list.GetAppList()) {
    if (!app.IsValid()) std::abort();
  }
  return 0;
}
