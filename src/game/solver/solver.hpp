#pragma once
// Finds tap frames that clear a level in the model, each tap inside a run of frames at which it would
// succeed just as well. The search goes shot by shot: for each shot it scans the frames from the earliest
// allowed one for runs of clear frames, tries the first run as wide as the reserve cap before narrower
// (but wide enough) runs met on the way, reserves the run (up to the cap) as the tap's window and taps in
// its middle. A search that fails so is run again taking the runs in time order. Later shots must keep clear
// of every place the reserved windows could put the earlier dots, and may not start before the previous
// window ends, so every tap keeps its window whatever the others do within theirs. When a shot finds no run,
// the search steps back and tries the next run of the shot before (within a budget).

#include <vector>

#include "game/solver/level_model.hpp"

namespace Vessik::Duovex {

struct SolveOptions {
  int minWindow = 1;         // frames each tap's window must hold
  int reserveCap = 16;       // frames reserved at most for one tap (more widens windows but crowds the rims)
  int waitFrames = 1800;     // how far past its earliest frame one shot may wait
  int maxFrames = 7200;      // the last tap of the level no later than this
  int runsPerShot = 3;       // runs tried per shot before stepping back
  int lookahead = 600;       // frames past a narrow run that the scan goes on looking for a wide one
  long long budget = 60000;  // shot evaluations before the search gives up
};

struct TapSolution {
  bool found = false;
  std::vector<int> taps;      // frames from the first frame of play
  std::vector<int> reserved;  // frames reserved around each tap
  long long evaluations = 0;  // shot evaluations the search took
};

TapSolution Solve(LevelModel& model, const SolveOptions& options);

}  // namespace Vessik::Duovex
