/*
 * Picks the per-user data folder from the XDG data home, else the home folder, and gives nothing
 * when neither is an absolute path.
 */
#include "platform/desktop/data_dir.hpp"

#include <cstdlib>

namespace platform {
namespace {

std::optional<std::filesystem::path> AbsolutePath(const char* value) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  // A relative value would change meaning with the working directory, so it counts as unset.
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

std::optional<std::filesystem::path> DataDirFrom(const char* xdgDataHome, const char* home) {
  if (const auto dataHome = AbsolutePath(xdgDataHome)) return *dataHome / "duovex";
  if (const auto homeDir = AbsolutePath(home)) return *homeDir / ".local" / "share" / "duovex";
  return std::nullopt;
}

std::optional<std::filesystem::path> DefaultDataDir() {
  return DataDirFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace platform
