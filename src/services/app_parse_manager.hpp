#pragma once
// Parses the cross-promotion list: a header line, then one game per line in five TAB-separated fields (id,
// name, icon, this platform's link, the other platform's link), taken as they stand. Lines end at every CR
// and every LF; empty pieces are skipped; a line without this platform's link is dropped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/app_info.hpp"

namespace Vessik::Plus {

class AppParseManager {
 public:
  // Parses `text` at once; no text gives an empty list.
  explicit AppParseManager(std::optional<std::string_view> text);

  const std::vector<AppInfo>& GetAppList() const { return appList; }

 private:
  static std::optional<AppInfo> ParseLine(std::string_view line);
  std::vector<AppInfo> appList;  // in text order; never changes after construction
};

}  // namespace Vessik::Plus
