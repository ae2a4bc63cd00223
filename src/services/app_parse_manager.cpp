#include "services/app_parse_manager.hpp"

namespace Vessik::Plus {

namespace {

// Splits at every character of `separators`, keeping empty pieces.
std::vector<std::string_view> SplitKeepingEmpty(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find_first_of(separators, start);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace

AppParseManager::AppParseManager(std::optional<std::string_view> text) {
  if (!text) return;
  const std::vector<std::string_view> lines = SplitKeepingEmpty(*text, "\r\n");
  for (std::size_t i = 1; i < lines.size(); ++i) {  // the first piece is the header
    std::optional<AppInfo> entry = ParseLine(lines[i]);
    if (entry && entry->IsValid()) appList.push_back(std::move(*entry));
  }
}

std::optional<AppInfo> AppParseManager::ParseLine(std::string_view line) {
  if (line.empty()) return std::nullopt;
  const std::vector<std::string_view> fields = SplitKeepingEmpty(line, "\t");
  // Fields past the fifth are ignored; missing ones stay empty (such a line has no link and is dropped
  // unless it reaches the fourth field).
  const auto field = [&](std::size_t i) {
    return i < fields.size() ? std::string(fields[i]) : std::string();
  };
  AppInfo info;
  info.id = field(0);
  info.name = field(1);
  info.icon = field(2);
  info.aaddres = field(3);
  info.iaddres = field(4);
  return info;
}

}  // namespace Vessik::Plus
