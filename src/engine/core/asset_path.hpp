#pragma once
// Confining the file names that data files give (pictures, sounds) to the folder of the game's assets. A data
// file is outside input: a name in it must not reach an absolute path, climb out with "..", or open a device
// or a FIFO (which would block the game for ever).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// True when `name` is a plain relative name: not empty, not absolute, no ".." or "." component, no NUL and no
// backslash. Says nothing about what is on the disk.
bool IsPlainAssetName(std::string_view name);

// The file `name` inside `assetsDir`, when it is a plain asset name, resolves (symbolic links followed) to a
// place inside the resolved `assetsDir`, and is a regular file. Otherwise nothing, with `error` set to one
// line naming the refused name and why.
std::optional<std::filesystem::path> ResolveAssetPath(const std::filesystem::path& assetsDir,
                                                      std::string_view name, std::string& error);

}  // namespace engine
