// A person's chances against the real game: tries replayed in the game with seeded timing errors clear as
// often as the model says; the design targets verify checks; and the camera fitted to the board on a phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/desktop/levels_targets.hpp"
#include "app/desktop/levels_verify.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/sprite.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "game/dot_manager.hpp"
#include "game/game_manager.hpp"
#include "game/solver/assessment.hpp"
#include "scene/board_scene.hpp"
#include "support/level_builder.hpp"
#include "support/levels_fixtures.hpp"

namespace Vessik::Duovex {
namespace {

using support::DefaultSceneValues;
using support::LevelBuilder;

// Levels whose windows are narrow enough that the players miss them often: one tap between thirteen dots,
// two between twelve, three and four taps on fuller rims.
std::shared_ptr<LevelTable> TightTable() {
  auto table = std::make_shared<LevelTable>();
  const Level levels[] = {
      LevelBuilder().Number(1).Turn(8.0f).Ease(1).Loop(0).Top(1, 13).Bottom(1, 0).Build(),
      LevelBuilder().Number(2).Turn(8.0f).Ease(1).Loop(0).Top(2, 12).Bottom(2, 0).Build(),
      LevelBuilder().Number(3).Turn(6.0f).Ease(1).Loop(2).Top(3, 10).Bottom(3, 2).Build(),
      LevelBuilder().Number(4).Turn(5.0f).Ease(4).Loop(1).Ratios(1.0f, 0.9f).Top(4, 8).Bottom(4, 6).Build(),
  };
  for (const Level& L : levels) table->push_back(std::make_shared<Level>(L));
  return table;
}

TEST(ClearOddsInTheGame, ReplayedTriesClearAsOftenAsTheModelSays) {
  const SceneValues values = DefaultSceneValues();
  const std::shared_ptr<LevelTable> table = TightTable();
  const BoardGeometry geometry = LiveGeometry(values);
  const LevelReplayer replayer(values, table);
  TimingErrors errors(2024);
  const int tries = 150;
  for (int n = 1; n <= static_cast<int>(table->size()); ++n) {
    const LevelAssessment a = AssessLevel(geometry, LevelOf(*table, n), n);
    ASSERT_TRUE(a.winnable);
    for (int player : {kDefaultPlayer, 2}) {
      SCOPED_TRACE("level " + std::to_string(n) + ", player " + std::to_string(player));
      const double p = a.odds.clear[static_cast<std::size_t>(player)];
      int cleared = 0;
      for (int t = 0; t < tries; ++t) {
        std::vector<int> taps = a.plan;
        for (int& tap : taps) tap += errors.Offset(kPlayerSpreads[static_cast<std::size_t>(player)]);
        std::sort(taps.begin(), taps.end());
        cleared += replayer.Play(n, taps).cleared ? 1 : 0;
      }
      // Within 3.3 standard errors (a 99.9 % interval), and never off by more than the sampling allows.
      const double se = std::sqrt(std::max(p * (1.0 - p), 0.01) / tries);
      EXPECT_NEAR(static_cast<double>(cleared) / tries, p, 3.3 * se) << "model " << p;
      RecordProperty(
          "level" + std::to_string(n) + "_sd" + std::to_string(player + 1),
          std::to_string(cleared) + "/" + std::to_string(tries) + " cleared, model " + std::to_string(p));
    }
  }
}

LevelCheck Check(int level, double clear, int queue) {
  LevelCheck c;
  c.level = level;
  c.assessment.winnable = true;
  c.assessment.fair = true;
  c.assessment.odds.clear = {1.0, clear, clear};
  c.record.DotsToTopList = queue;
  c.record.DotsToBtmList = 1;
  return c;
}

TEST(DesignTargets, NameTheLevelAndTheFigure) {
  const SceneValues values = DefaultSceneValues();
  std::vector<LevelCheck> checks;
  for (int n = 1; n <= 40; ++n) checks.push_back(Check(n, 0.95, 4));
  EXPECT_TRUE(MissedTargets(checks, values).empty());

  checks[4] = Check(5, 0.85, 4);     // a hard start
  checks[24] = Check(25, 0.1, 4);    // ten tries
  checks[29] = Check(30, 0.35, 4);   // 2.86 tries among levels of 1.05
  checks[34] = Check(35, 0.95, 12);  // a queue too long for the narrowest phone
  checks[36] = Check(37, 0.42, 10);  // under 2.5 times the median, and ten dots fit
  const std::vector<std::string> lines = MissedTargets(checks, values);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "level 5: first-try clear rate 0.850 for the default player, under 0.90 (levels 1-20)");
  EXPECT_EQ(lines[1], "level 25: 10.00 expected tries for the default player, over 8.00");
  EXPECT_EQ(
      lines[2],
      "level 30: 2.86 expected tries for the default player, over 2.50 times its 10-level moving median "
      "1.05");
  EXPECT_EQ(lines[3], "level 35: 2 of 12 queued dots off screen at 9:21");
}

TEST(DesignTargets, TenDotsFitEveryScreenAndElevenDoNotFitTheNarrowest) {
  const SceneValues values = DefaultSceneValues();
  for (const Aspect& aspect : kCheckedAspects)
    EXPECT_EQ(QueuedDotsOffScreen(10, aspect, values), 0) << aspect.name;
  EXPECT_EQ(QueuedDotsOffScreen(11, kCheckedAspects.front(), values), 1);
  EXPECT_EQ(QueuedDotsOffScreen(18, kCheckedAspects.back(), values), 0);  // landscape is wide enough
}

// A board built on a 9:21 phone: with ten dots a queue the camera widens until every dot is in view; with
// three it keeps the board's own view, and with it the banner's strip of the board's build.
TEST(BoardView, TheGameFitsItsCameraToTheQueuesOnANarrowPhone) {
  SceneValues values = DefaultSceneValues();
  auto table = std::make_shared<LevelTable>();
  table->push_back(LevelBuilder().Number(1).Turn(8.0f).Ease(1).Loop(0).Top(10, 2).Bottom(9, 2).Shared());
  table->push_back(LevelBuilder().Number(2).Turn(8.0f).Ease(1).Loop(0).Top(3, 2).Bottom(3, 2).Shared());
  for (int n : {1, 2}) {
    SCOPED_TRACE("level " + std::to_string(n));
    engine::Log log;
    engine::MemoryStore store;
    engine::World world(log, store);
    world.SetScreenSize({1080.0f, 2520.0f});
    values.tmp_level = n;
    world.BeginLoad();
    const BoardScene scene = BuildBoardScene(world, values, *table, nullptr);
    world.EndLoad();
    world.StartPending();
    const GameManager& game = *scene.gameManager;
    const engine::Camera& camera = *game.cam;
    const float halfHeight = camera.orthographicSize;
    const float halfWidth = halfHeight * 1080.0f / 2520.0f;
    const engine::Vec3 centre = camera.node().position();
    if (n == 2) {
      EXPECT_EQ(halfHeight, 20.0f);
      EXPECT_FLOAT_EQ(centre.y, -(40.0f * (1.0f - (2520.0f - 50.0f) / 2520.0f)));
    } else {
      EXPECT_GT(halfHeight, 20.0f);
      EXPECT_FLOAT_EQ(centre.y, -(2.0f * halfHeight * (1.0f - (2520.0f - 50.0f) / 2520.0f)));
    }
    ASSERT_FALSE(game.DotsTop.empty());
    for (const std::vector<DotManager*>* queue : {&game.DotsTop, &game.DotsBottom}) {
      for (const DotManager* dot : *queue) {
        const engine::Vec3 p = dot->node().position();
        EXPECT_LE(std::fabs(p.x - centre.x) + 0.5f * game.sizeDot, halfWidth) << p.x;
        EXPECT_LE(std::fabs(p.y - centre.y) + 0.5f * game.sizeDot, halfHeight) << p.y;
      }
    }
  }
}

}  // namespace
}  // namespace Vessik::Duovex
