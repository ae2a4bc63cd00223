// The solver's model against the real game: the same taps must end the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "app/desktop/levels_verify.hpp"
#include "engine/core/node.hpp"
#include "game/game_manager.hpp"
#include "game/solver/assessment.hpp"
#include "support/level_builder.hpp"
#include "support/levels_fixtures.hpp"

namespace Vessik::Duovex {
namespace {

using support::DefaultSceneValues;
using support::VarietyTable;

class ModelAgainstGame : public ::testing::Test {
 protected:
  SceneValues values = DefaultSceneValues();
  std::shared_ptr<const LevelTable> table = VarietyTable();
  BoardGeometry geometry = LiveGeometry(values);
  LevelReplayer replayer{values, table};
};

TEST_F(ModelAgainstGame, TheBoardIsBuiltWhereTheModelPutsIt) {
  const BoardGeometry computed = BoardGeometry::FromScene(SceneNumbersOf(values));
  EXPECT_EQ(computed.centerTop, geometry.centerTop);
  EXPECT_EQ(computed.attachTop, geometry.attachTop);
  EXPECT_EQ(computed.attachBottom, geometry.attachBottom);
  EXPECT_EQ(computed.slotTop, geometry.slotTop);
  EXPECT_EQ(computed.slotBottom, geometry.slotBottom);
  EXPECT_EQ(computed.directionTop, geometry.directionTop);
  EXPECT_EQ(computed.directionBottom, geometry.directionBottom);
}

// The rims of the model turn to the same float as the rims of the game, frame by frame, for curves that
// ease, overshoot and bounce, in every loop mode and with unequal rims.
TEST_F(ModelAgainstGame, RimsTurnFrameByFrameAsTheModelSays) {
  auto turning = std::make_shared<LevelTable>();
  const int eases[] = {1, 6, 10, 24, 27, 30};
  for (int i = 0; i < 18; ++i) {
    turning->push_back(support::LevelBuilder()
                           .Number(i + 1)
                           .Turn(1.5f + 0.25f * static_cast<float>(i % 4))
                           .Ease(eases[i % 6])
                           .Loop(i / 6)
                           .Ratios(1.0f, 0.8f)
                           .Top(1, 0)
                           .Bottom(1, 0)
                           .Shared());
  }
  const LevelReplayer rims(values, turning);
  for (int n = 1; n <= 18; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    LevelModel model(geometry, LevelOf(*turning, n));
    int mismatches = 0;
    rims.Play(n, {}, 400, [&](int frame, const GameManager& game) {
      mismatches += game.CircleBorderTOP->rotation() != model.topRim().At(frame).degrees ? 1 : 0;
      mismatches += game.CircleBorderBOTTOM->rotation() != model.bottomRim().At(frame).degrees ? 1 : 0;
    });
    EXPECT_EQ(mismatches, 0);
  }
}

// Every tap may move to either end of its window and the game still clears the level; one frame beyond an
// end the game fails, unless that end was set by the neighbouring taps or by frame 0.
TEST_F(ModelAgainstGame, WindowEdgesClearInTheGameAndOneFrameBeyondFails) {
  for (int n = 1; n <= static_cast<int>(table->size()); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    LevelModel model(geometry, LevelOf(*table, n));
    const LevelAssessment a = AssessLevel(geometry, LevelOf(*table, n), n);
    ASSERT_TRUE(a.winnable);
    const std::vector<int>& taps = a.solution.taps;
    ASSERT_TRUE(replayer.Play(n, taps).cleared);
    ASSERT_EQ(a.windows.size(), taps.size());
    for (std::size_t k = 0; k < taps.size(); ++k) {
      SCOPED_TRACE("tap " + std::to_string(k + 1));
      const TapWindow& w = a.windows[k];
      const int lowest = k == 0 ? 0 : taps[k - 1] + model.slideFrames();
      const int highest = k + 1 < taps.size() ? taps[k + 1] - model.slideFrames() : 1 << 30;
      std::vector<int> moved = taps;
      for (int frame : {w.earliest, w.latest}) {
        moved[k] = frame;
        EXPECT_TRUE(replayer.Play(n, moved).cleared) << "at frame " << frame;
      }
      if (w.earliest > lowest && taps[k] - w.earliest < 60) {
        moved[k] = w.earliest - 1;
        EXPECT_FALSE(replayer.Play(n, moved).cleared) << "at frame " << moved[k];
      }
      if (w.latest < highest && w.latest - taps[k] < 60) {
        moved[k] = w.latest + 1;
        EXPECT_FALSE(replayer.Play(n, moved).cleared) << "at frame " << moved[k];
      }
    }
  }
}

// The solver's taps jittered at random, so that some runs clear and many fail somewhere (early, late, too
// close together): the model and the game agree on every outcome and on how many shots flew.
TEST_F(ModelAgainstGame, JitteredTapsEndAlikeInTheModelAndTheGame) {
  std::mt19937 rng(7);
  std::vector<std::vector<int>> solutions;
  for (int n = 1; n <= static_cast<int>(table->size()); ++n) {
    solutions.push_back(AssessLevel(geometry, LevelOf(*table, n), n).solution.taps);
  }
  int cleared = 0;
  const int trials = 90;
  for (int trial = 0; trial < trials; ++trial) {
    const int n = 1 + trial % static_cast<int>(table->size());
    LevelModel model(geometry, LevelOf(*table, n));
    const int spread = 2 + trial % 14;
    std::vector<int> taps;
    for (int tap : solutions[static_cast<std::size_t>(n - 1)]) {
      taps.push_back(std::max(0, tap + static_cast<int>(rng() % (2 * spread + 1)) - spread));
    }
    std::sort(taps.begin(), taps.end());
    SCOPED_TRACE("level " + std::to_string(n) + ", trial " + std::to_string(trial));
    const SimResult sim = model.Simulate(taps);
    const ReplayResult real = replayer.Play(n, taps);
    EXPECT_EQ(sim.cleared, real.cleared);
    if (!real.cleared) {
      EXPECT_EQ(real.failed ? sim.shots + 1 : sim.shots, real.shots);
    }
    cleared += real.cleared ? 1 : 0;
  }
  EXPECT_GT(cleared, trials / 5);  // the trials reach both outcomes
  EXPECT_LT(cleared, trials * 4 / 5);
}

}  // namespace
}  // namespace Vessik::Duovex
