/*
 * Runs the solver over a range of levels, optionally replays its taps in the game, and words the
 * first reason a level fails. The board geometry is measured once from a built scene and shared by
 * all workers, so the solver's model follows the same scene values as the replay. Physics setup
 * must finish before the workers start.
 */
#include "app/desktop/levels_verify.hpp"

#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"
#include "engine/services/kv_store.hpp"
#include "game/game_manager.hpp"
#include "game/solver/parallel_for.hpp"
#include "scene/board_scene.hpp"

namespace Vessik::Duovex {

// Tests run from worst to mildest: no solution, a failed replay, then an unfair window. A level
// with several problems reports just the first.
std::string LevelCheck::Problem() const {
  std::ostringstream line;
  line << "level " << level << ": ";
  if (!assessment.winnable) {
    line << "unwinnable: the solver finds no taps that clear it";
    return line.str();
  }
  if (replayed && !replay.cleared) {
    line << "unwinnable: the solver's " << assessment.solution.taps.size()
         << " taps do not clear it in the game (";
    if (replay.failed) {
      line << "a dot touched a dot at frame " << replay.endFrame;
    } else {
      line << "not cleared after " << replay.shots << " shots";
    }
    line << ")";
    return line.str();
  }
  if (!assessment.fair) {
    std::size_t tap = 0;
    for (std::size_t i = 0; i < assessment.windows.size(); ++i) {
      // Strictly smaller, so the earliest of equal windows is named: sizes 5, 3, 3 give index 1,
      // printed as tap 2.
      if (assessment.windows[i].size() < assessment.windows[tap].size()) tap = i;
    }
    line << "unfair: narrowest window " << assessment.narrowest << " frames (tap " << tap + 1 << " at frame "
         << (tap < assessment.solution.taps.size() ? assessment.solution.taps[tap] : -1) << "), needs "
         << assessment.bound;
    return line.str();
  }
  return {};
}

BoardGeometry LiveGeometry(const SceneValues& values) {
  engine::Log log;
  // Declared before the world, as is the log, so both outlive it.
  engine::MemoryStore store;
  engine::World world(log, store);
  world.BeginLoad();
  const BoardScene scene = BuildBoardScene(world, values, {}, nullptr);
  world.EndLoad();
  world.StartPending();
  return MeasureGeometry(*scene.gameManager, values.dotColliderRadius);
}

void PreparePhysicsForThreads() {
  engine::PhysicsWorld physics;
  // The three circles overlap one another, so even a step of zero length has contacts to create.
  physics.CreateCircle(1, 1.0f, {0.0f, 0.0f}, false, true);
  physics.CreateCircle(2, 1.0f, {0.5f, 0.0f}, false, true);
  physics.CreateCircle(3, 1.0f, {0.0f, 0.5f}, true, true);
  physics.Step(0.0f);
}

std::vector<LevelCheck> CheckLevels(const SceneValues& values, std::shared_ptr<const LevelTable> table,
                                    int from, int to, int jobs, bool replay, OddsFor odds) {
  std::vector<LevelCheck> checks;
  if (to < from) return checks;
  // Sized before the threads start: each worker writes only its own slot, so no lock is needed and
  // results stay in level order. Levels 5 to 7 fill slots 0 to 2.
  checks.resize(static_cast<std::size_t>(to - from + 1));
  const BoardGeometry geometry = LiveGeometry(values);
  PreparePhysicsForThreads();
  const LevelReplayer replayer(values, table);
  ParallelFor(static_cast<int>(checks.size()), jobs, [&](int index, int) {
    LevelCheck& c = checks[static_cast<std::size_t>(index)];
    c.level = from + index;
    c.record = LevelOf(*table, c.level);
    c.assessment = AssessLevel(geometry, c.record, c.level, {}, true, odds);
    // Without a solution there are no taps to play; replayed then stays false and the assessment
    // alone decides.
    if (replay && c.assessment.winnable) {
      c.replayed = true;
      c.replay = replayer.Play(c.level, c.assessment.solution.taps);
    }
  });
  return checks;
}

}  // namespace Vessik::Duovex
