/*
 * Works out the game's data and state folders from environment values. Both go through one helper
 * and differ only in the variable tried first and the folder under .local; the functions that take
 * values never read the environment themselves.
 */
#include "platform/local/data_dir.hpp"

#include <cstdlib>

namespace platform {
namespace {

std::optional<std::filesystem::path> AbsolutePath(const char* value) {
  // An empty value counts as unset, so the caller moves on to its next choice just as for a
  // relative path.
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::optional<std::filesystem::path> XdgDir(const char* xdgValue, const char* home, const char* underHome) {
  if (const auto base = AbsolutePath(xdgValue)) return *base / "duovex";
  if (const auto homeDir = AbsolutePath(home)) return *homeDir / ".local" / underHome / "duovex";
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> DataDirFrom(const char* xdgDataHome, const char* home) {
  return XdgDir(xdgDataHome, home, "share");
}

std::optional<std::filesystem::path> StateDirFrom(const char* xdgStateHome, const char* home) {
  return XdgDir(xdgStateHome, home, "state");
}

std::optional<std::filesystem::path> DefaultStateDir() {
  return StateDirFrom(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::optional<std::filesystem::path> DefaultDataDir() {
  return DataDirFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace platform
