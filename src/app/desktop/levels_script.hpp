#pragma once
// The headless script that plays one level the way `levels solve N --script FILE` promises: it presses the
// menu's play control at frame 0, so every solver tap (counted from the start of play) comes later by the
// frames the menu's exit takes.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Vessik::Duovex {

// The frame of a headless run at which the board's first step runs when "0 play" is the script's first line,
// measured in a game of its own on a data folder that is removed afterwards. Empty, with `error` set, when
// that game cannot be made.
std::optional<int> FirstFrameOfPlay(const std::filesystem::path& assetsDir, std::string& error);

// "# level N: ..." header, "0 play", then one "FRAME tap" line per solver tap moved by `playStarts`.
std::string SolveScript(int level, const std::vector<int>& taps, int playStarts);
// The same for the daily challenge of `date` ("YYYY-MM-DD"): "0 daily" (its control leaves the menu as the
// play control does), then the taps.
std::string DailyScript(const std::string& date, const std::vector<int>& taps, int playStarts);

}  // namespace Vessik::Duovex
