#pragma once
// Checks levels of a table: the solver's taps must clear each level in the real game, and every tap's
// window must reach the level's fairness bound. Levels are spread over worker threads, each replaying in
// worlds of its own.

#include <memory>
#include <string>
#include <vector>

#include "app/levels_replay.hpp"
#include "game/solver/assessment.hpp"

namespace Vessik::Duovex {

struct LevelCheck {
  int level = 0;
  Level record;  // the level as the table gives it
  LevelAssessment assessment;
  bool replayed = false;
  ReplayResult replay;

  bool winnable() const { return assessment.winnable && (!replayed || replay.cleared); }
  bool fair() const { return winnable() && assessment.fair; }
  // Empty when the level passes; otherwise one line saying why not.
  std::string Problem() const;
};

// Checks levels `from` to `to` of `table`. `replay` false checks the model only; `odds` says whose chances
// are worked out.
std::vector<LevelCheck> CheckLevels(const SceneValues& values, std::shared_ptr<const LevelTable> table,
                                    int from, int to, int jobs, bool replay,
                                    OddsFor odds = OddsFor::EveryPlayer);

// The geometry of a board built from `values`, read from a live board.
BoardGeometry LiveGeometry(const SceneValues& values);

// Makes the physics library set up its shared contact tables on this thread, before worker threads create
// worlds of their own.
void PreparePhysicsForThreads();

}  // namespace Vessik::Duovex
