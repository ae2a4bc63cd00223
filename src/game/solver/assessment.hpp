#pragma once
// What a level asks of the player: whether the solver can clear it, whether every tap of its solution has a
// window at least as wide as the level's fairness bound, and how difficult it is.
//
// Fairness bound: the narrowest window a level may have, in frames of 1/60 s. It shrinks by one frame every
// 140 levels, from 12 frames (0.2 s) at levels 1 to 140 to a floor of 4 frames (0.067 s) from level 1121 on.
//
// Difficulty, 0 (trivial) to 100: a weighted sum of four parts, each from 0 to 1:
//   load (0.35)     dots to place, both queues together, over 36;
//   crowding (0.25) how much of the fuller rim is closed to a new dot once every dot is placed: each dot
//                   closes the arc in which a new dot would touch it;
//   speed (0.15)    the fastest turn of either rim over its first two loops, over 270 degrees per second;
//   timing (0.25)   how narrow the narrowest window is: 0 at 24 frames or more, 1 at 4 frames.

#include <vector>

#include "game/level.hpp"
#include "game/solver/board_geometry.hpp"
#include "game/solver/human_timing.hpp"
#include "game/solver/solver.hpp"
#include "game/solver/tap_windows.hpp"

namespace Vessik::Duovex {

int FairWindowBound(int levelNumber);

struct LevelDifficulty {
  double score = 0.0;  // 0..100
  double load = 0.0;
  double crowding = 0.0;
  double speed = 0.0;
  double timing = 0.0;
  float peakDegreesPerSecond = 0.0f;
};

struct LevelAssessment {
  bool winnable = false;  // the solver found taps that clear the level in the model
  bool fair = false;      // ... and every window is at least `bound` frames
  int bound = 0;
  TapSolution solution;
  std::vector<TapWindow> windows;
  int narrowest = 0;
  int clearFrame = -1;  // frame in which the level is cleared
  LevelDifficulty difficulty;
  std::vector<int> plan;  // the taps a person aims at: the solution's, centred in their windows
  ClearOdds odds;         // a person's chances of clearing it with that plan
};

// Taps that clear the level: solved with windows of at least the level's bound; failing that (when
// `classify` is set), with any window, to tell an unfair level from an unwinnable one. `cleared` says
// whether the model, played with those taps, clears the level.
struct LevelSolution {
  TapSolution taps;
  bool cleared = false;
  int clearFrame = -1;
};
LevelSolution SolveLevel(LevelModel& model, int levelNumber, const SolveOptions& options = {},
                         bool classify = true);

// Whose chances of clearing a level an assessment works out: they take the longest.
enum class OddsFor {
  Nobody,         // no plan and no chances
  DefaultPlayer,  // the default player's chance only, as the design targets need
  EveryPlayer,
};

// The level solved (see SolveLevel) and measured.
LevelAssessment AssessLevel(const BoardGeometry& geometry, const Level& level, int levelNumber,
                            const SolveOptions& options = {}, bool classify = true,
                            OddsFor odds = OddsFor::EveryPlayer);

LevelDifficulty MeasureDifficulty(LevelModel& model, int narrowestWindow);

}  // namespace Vessik::Duovex
