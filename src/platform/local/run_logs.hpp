#pragma once
// The logs of the last few runs of the game in a window: "duovex.log" is the current run's,
// "duovex.1.log" the run before, and so on up to `keep` files; the oldest one is dropped.

#include <filesystem>
#include <string>

namespace platform {

inline constexpr int kRunLogsKept = 5;

// Creates `dir` if needed, shifts the earlier runs' logs one place down and returns the path of this
// run's log (not yet created). Empty, with `error` set, when the folder cannot be made or used.
std::filesystem::path StartRunLog(const std::filesystem::path& dir, int keep, std::string& error);

}  // namespace platform
