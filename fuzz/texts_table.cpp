// The texts table (texts.tsv): any bytes load some texts and log the rest, never a crash.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/text/localization.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log log;
  engine::Localization texts(log);
  texts.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  const std::string args[] = {"1", "22"};
  texts.ForEachText([&](engine::Language, std::string_view, std::string_view text) {
    (void)engine::FormatPlaceholders(text, std::span<const std::string>(args));
  });
  return 0;
}
