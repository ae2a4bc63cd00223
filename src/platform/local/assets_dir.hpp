#pragma once
// Where the game's data files are, when no --assets names them: next to the binary in the installed layout
// (<prefix>/bin/duovex reads <prefix>/share/duovex), found from the binary's own path so that an install
// moved elsewhere or staged with DESTDIR still works; else the source tree the build was made from.

#include <filesystem>
#include <optional>

namespace platform {

// The running program's own file, from /proc/self/exe; nothing where the system does not tell.
std::optional<std::filesystem::path> ThisExecutable();

// `dataFromBin` is the installed data folder relative to the binary's folder ("../share/duovex"). A
// folder counts only when it holds the scene file. Falls back to `buildTreeAssets` as it is.
std::filesystem::path FindAssetsDir(const std::optional<std::filesystem::path>& executable,
                                    const std::filesystem::path& dataFromBin,
                                    const std::filesystem::path& buildTreeAssets);

}  // namespace platform
