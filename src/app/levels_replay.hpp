#pragma once
// Plays one level of a level table in the real game, headless, with a given list of tap frames: a fresh
// world with the board's scene, the level chosen through the scene's level override, play started as the
// menu's play control starts it, one 1/60 s frame per step. Each replayer owns its worlds, so one replayer
// per thread may run at once.

#include <functional>
#include <memory>
#include <vector>

#include "game/level.hpp"
#include "game/solver/board_geometry.hpp"
#include "scene/scene_values.hpp"

namespace Vessik::Duovex {

class GameManager;

using LevelTable = std::vector<std::shared_ptr<Level>>;

struct ReplayResult {
  bool cleared = false;  // the shot that fixed the last pair cleared the level
  bool failed = false;   // a dot touched a dot
  int endFrame = -1;     // frame of the clear or the failure
  int shots = 0;         // dots that left the TOP or BOTTOM queue, counted per tap
};

class LevelReplayer {
 public:
  LevelReplayer(SceneValues values, std::shared_ptr<const LevelTable> table);

  // Taps at `taps` (frames from the first frame of play, ascending); runs until the level ends or
  // `graceFrames` after the last tap. `afterFrame` (optional) sees the board after every frame.
  ReplayResult Play(int levelNumber, const std::vector<int>& taps, int graceFrames = 120,
                    const std::function<void(int frame, const GameManager& game)>& afterFrame = {}) const;

 private:
  SceneValues values_;
  std::shared_ptr<const LevelTable> table_;
};

// The solver's view of a board built from `values`.
BoardSceneNumbers SceneNumbersOf(const SceneValues& values);
// The geometry a live board was built with, read from its fields.
BoardGeometry MeasureGeometry(const GameManager& game, float colliderRadius);

// The level record that a board of `levelNumber` is built from with `table` (the rule's record outside it).
Level LevelOf(const LevelTable& table, int levelNumber);

}  // namespace Vessik::Duovex
