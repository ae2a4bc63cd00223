#pragma once
// Where the game keeps its files on a desktop, following the XDG base directory rules.

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// The reason given when no data folder can be found.
inline constexpr std::string_view kNoDataDirError =
    "no data folder: set XDG_DATA_HOME or HOME to an absolute path, or name a folder with --data-dir";

// The rule itself, from the two variables' values (null when unset): "<XDG_DATA_HOME>/duovex" when
// XDG_DATA_HOME is an absolute path, else "<HOME>/.local/share/duovex" when HOME is an absolute path, else
// nothing. A relative value is ignored, as XDG asks, so the folder never depends on the working directory.
std::optional<std::filesystem::path> DataDirFrom(const char* xdgDataHome, const char* home);

// DataDirFrom() applied to this process's environment. Nothing when neither variable is usable
// (kNoDataDirError says why). Does not create the folder.
std::optional<std::filesystem::path> DefaultDataDir();

// The same rule for the folder of logs and other state worth keeping but not worth backing up:
// "<XDG_STATE_HOME>/duovex", else "<HOME>/.local/state/duovex".
std::optional<std::filesystem::path> StateDirFrom(const char* xdgStateHome, const char* home);
std::optional<std::filesystem::path> DefaultStateDir();

}  // namespace platform
