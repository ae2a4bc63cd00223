#pragma once
// The window of each tap of a solution: how many consecutive frames around it the same tap could fall on,
// with every other tap unchanged, and the level would still be cleared.

#include <vector>

#include "game/solver/level_model.hpp"

namespace Vessik::Duovex {

struct TapWindow {
  int earliest = 0;  // first frame of the window
  int latest = 0;    // last frame of the window
  int size() const { return latest - earliest + 1; }
};

// Windows of `taps` (a clearing sequence). Each side is searched at most `reach` frames from the tap.
// Returns an empty list when `taps` does not clear the level.
std::vector<TapWindow> ComputeWindows(LevelModel& model, const std::vector<int>& taps, int reach = 60);

// The plan a person follows: each tap in turn moved to the middle of its window (with the taps before it as
// already moved and the taps after it as given), so that it leaves the most room on both sides. Returns
// `taps` unchanged when they do not clear the level.
std::vector<int> CentreTaps(LevelModel& model, const std::vector<int>& taps, int reach = 60);

// The narrowest window's size (0 for no windows).
int NarrowestWindow(const std::vector<TapWindow>& windows);

}  // namespace Vessik::Duovex
