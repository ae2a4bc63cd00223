// Shots, contacts, outcomes, flashes, restarts, play events and the app's lifecycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/sprite.hpp"
#include "engine/physics/collider.hpp"
#include "game/progress_keys.hpp"
#include "support/board_fixture.hpp"
#include "support/level_builder.hpp"

namespace Vessik::Duovex {
namespace {

using support::Board;
using support::LevelBuilder;
using support::UniformTable;

bool OnRim(DotManager* d, const GameManager& g) {
  return d->node().parent() == g.CircleBorderTOP || d->node().parent() == g.CircleBorderBOTTOM;
}

TEST(Shot, APairFliesAndIsFixedOnBothRims) {
  Board b({LevelBuilder().Number(1).Top(3, 0).Bottom(3, 0).Shared()});
  b.Play();
  GameManager& g = b.g();
  DotManager* top = g.DotsTop[0];
  DotManager* bottom = g.DotsBottom[0];
  b.Tap();
  b.Frame();  // the physics step starts the shot: triggers, nothing has left yet
  EXPECT_FALSE(g.canShoot);
  EXPECT_TRUE(top->shape()->isEnabled());
  EXPECT_TRUE(top->shape()->isTrigger());
  EXPECT_EQ(g.topNums, 3);
  b.Frame();  // launch: the counters drop now, while the dots fly
  EXPECT_EQ(g.topNums, 2);
  EXPECT_EQ(g.btmNums, 2);
  EXPECT_EQ(g.DotsTopNumTxt->text, "2");
  EXPECT_EQ(g.lastShootTop, top);
  EXPECT_EQ(g.lastShootBottom, bottom);
  EXPECT_FALSE(OnRim(top, g));
  EXPECT_EQ(b.hooks.shoot, 1);
  ASSERT_GT(b.FramesUntil([&] { return g.canShoot; }), 0);
  EXPECT_EQ(top->node().parent(), g.CircleBorderTOP);
  EXPECT_EQ(bottom->node().parent(), g.CircleBorderBOTTOM);
  EXPECT_FLOAT_EQ(top->node().position().y, g.positionTouchBorderTOP);
  EXPECT_FLOAT_EQ(bottom->node().position().y, g.positionTouchBorderBOTTOM);
  EXPECT_FALSE(top->shape()->isTrigger());
  EXPECT_TRUE(top->phareSpriteTOP->enabled);
  EXPECT_TRUE(bottom->phareSpriteBOTTOM->enabled);
  // The queue behind has moved up one slot.
  b.Frames(5);
  EXPECT_EQ(g.DotsTop[0]->node().position(), g.getDotPositionTop(0));
  EXPECT_EQ(g.DotsBottom[1]->node().position(), g.getDotPositionBottom(1));
  EXPECT_FALSE(g.isGameOver);
}

TEST(Shot, BlockedTapsStartNothing) {
  struct Case {
    const char* name;
    std::function<void(Board&)> setup;
  };
  const Case cases[] = {
      {"isGaming false",
       [](Board& b) {
         b.Play();
         b.g().isGaming = false;
       }},
      {"before play starts", [](Board& b) { b.g().isGaming = true; }},
      {"during a flash",
       [](Board& b) {
         b.Play();
         b.g().DOGameOver();
         b.Frame();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board b({LevelBuilder().Number(1).Top(3, 0).Bottom(3, 0).Shared()});
    c.setup(b);
    const int shotsBefore = b.hooks.shoot;
    b.Tap();
    b.Frames(3);
    EXPECT_EQ(b.hooks.shoot, shotsBefore);
    EXPECT_EQ(b.g().DotsTop.size(), 3u);
    EXPECT_EQ(b.g().topNums, 3);
  }
}

TEST(Shot, ATapWhileAPairFliesStartsNothing) {
  Board b({LevelBuilder().Number(1).Top(3, 0).Bottom(3, 0).Shared()});
  b.Play();
  b.Tap();
  b.Frame();
  b.Frame();  // launched and flying
  ASSERT_FALSE(b.g().canShoot);
  b.Tap();
  b.Frames(30);
  EXPECT_EQ(b.hooks.shoot, 1);
  EXPECT_EQ(b.g().topNums, 2);
  EXPECT_EQ(b.g().DotsTop.size(), 2u);
}

TEST(Shot, AQueueThatRunsOutLeavesTheTopDotAsReference) {
  // Rims turning 120 degrees a second, so that each dot lands clear of the one before.
  Board b({LevelBuilder().Number(1).Top(3, 0).Bottom(1, 0).Turn(3.0f).Shared(),
           LevelBuilder().Number(2).Top(1, 0).Bottom(1, 0).Shared()});
  b.Play();
  GameManager& g = b.g();
  b.ShootAndWait();
  ASSERT_TRUE(g.DotsBottom.empty());
  DotManager* top = g.DotsTop[0];
  b.Frames(30);
  b.Tap();
  b.Frames(2);
  EXPECT_EQ(g.lastShootBottom, nullptr);
  EXPECT_EQ(g.lastShootTop, top);
  EXPECT_EQ(g.btmNums, 0);
  ASSERT_GT(b.FramesUntil([&] { return g.canShoot; }), 0);
  EXPECT_EQ(top->node().parent(), g.CircleBorderTOP);
  EXPECT_FALSE(g.isGameOver);
  // The last TOP dot clears the level.
  b.Frames(30);
  b.ShootAndWait();
  b.Frame();
  EXPECT_TRUE(g.success);
  EXPECT_EQ(b.hooks.pass, 1);
  EXPECT_EQ(b.hooks.fail, 0);
}

TEST(Contact, AFlyingDotCrossingAFixedDotFailsAtOnceMidFlight) {
  // One dot sits on each rim at the attach point, and the rims stand practically still.
  Board b({LevelBuilder().Number(1).Top(2, 1).Bottom(2, 1).Shared()});
  b.Play();
  GameManager& g = b.g();
  DotManager* top = g.DotsTop[0];
  b.Tap();
  b.Frame();
  const int frames = b.FramesUntil([&] { return g.isGameOver; }, 30);
  ASSERT_GT(frames, 0);
  // Both dots of each contact report it; the level fails once.
  EXPECT_EQ(g.failCount, 1);
  EXPECT_EQ(b.hooks.fail, 1);
  EXPECT_EQ(b.Count("关卡失败1"), 1);
  EXPECT_FALSE(g.canShoot);
  EXPECT_FALSE(g.success);
  // The shot stopped where it was: the dot is neither fixed nor at its target.
  b.Frames(5);
  EXPECT_FALSE(OnRim(top, g));
  EXPECT_TRUE(top->shape()->isTrigger());
  EXPECT_GT(top->node().position().y, g.getDotPositionTop(0).y);
  EXPECT_LT(top->node().position().y, g.positionTouchBorderTOP);
  EXPECT_EQ(b.hooks.pass, 0);
}

TEST(Contact, TheLastPairFixedOnADotAlreadyThereFails) {
  // A speed so high that the pair jumps onto its targets in the launch frame: no overlap in flight, the
  // overlap is found only after fixing, during the 0.001-second wait. (The queue slide lasts speed / 500
  // seconds and would hold the dot on its slot, so the tap waits for it to end.)
  for (const bool dotThere : {false, true}) {
    SCOPED_TRACE(dotThere);
    SceneValues v;
    v.speed = 600.0f;
    Board b({LevelBuilder().Number(1).Top(1, dotThere ? 1 : 0).Bottom(1, 0).Shared(),
             LevelBuilder().Number(2).Top(1, 0).Bottom(1, 0).Shared()},
            {}, v);
    b.Play();
    b.Frames(75);
    b.Tap();
    b.Frames(6);
    EXPECT_TRUE(b.g().isGameOver);
    EXPECT_EQ(b.g().success, !dotThere);
    EXPECT_EQ(b.hooks.pass, dotThere ? 0 : 1);
    EXPECT_EQ(b.hooks.fail, dotThere ? 1 : 0);
    EXPECT_EQ(b.g().failCount, dotThere ? 1 : 0);
  }
}

TEST(Outcome, ClearAdvancesTheProgressAndPlaysTheNextLevel) {
  Board b(UniformTable(9, 1, 0, 1, 0), [](engine::MemoryStore& s) {
    s.SetInt(keys::kLevelPlayed, 7);
    s.SetInt(keys::kLevel, 7);
  });
  b.Play();
  b.g().failCount = 3;
  b.ShootAndWait();
  b.Frame();
  ASSERT_EQ(b.hooks.pass, 1);
  EXPECT_EQ(b.g().failCount, 0);
  EXPECT_EQ(b.store.GetInt(keys::kLevelPlayed, 0), 7);  // not before the flash ends
  ASSERT_GT(b.FramesUntil([&] { return b.Builds() == 2; }), 0);
  EXPECT_EQ(b.store.flushed().at(keys::kLevelPlayed), engine::StoredValue{8});
  EXPECT_EQ(b.store.flushed().at(keys::kLevel), engine::StoredValue{8});
  EXPECT_EQ(b.g().UsingDataNum, 8);
  EXPECT_FALSE(b.g().isGameOver);
  EXPECT_TRUE(b.g().canShoot);
  EXPECT_EQ(b.hooks.rate, 1);
  EXPECT_EQ(b.hooks.randomShow, 1);
  // Play events: the clear of 7 (with its missions), then the start of 8.
  EXPECT_EQ(b.analytics.names, (std::vector<std::string>{"start7", "level7", "start8"}));
  EXPECT_EQ(b.analytics.lastParameter, "start8");
  EXPECT_EQ(b.analytics.lastValue, 1.0);
  EXPECT_EQ(b.hooks.missions, (std::vector<std::string>{"set0=7", "set1=7", "set2=7", "add3"}));
  const auto& lines = b.capture.lines();
  const auto pass = std::find(lines.begin(), lines.end(), "关卡胜利7");
  ASSERT_NE(pass, lines.end());
  EXPECT_NE(std::find(pass, lines.end(), "关卡开始8"), lines.end());
}

TEST(Outcome, FailureReplaysTheSameLevel) {
  Board b(UniformTable(9, 1, 0, 1, 0), [](engine::MemoryStore& s) {
    s.SetInt(keys::kLevelPlayed, 7);
    s.SetInt(keys::kLevel, 9);
  });
  b.Play();
  b.g().DOGameOver();
  EXPECT_EQ(b.g().failCount, 1);
  EXPECT_TRUE(b.g().isGameOver);
  ASSERT_GT(b.FramesUntil([&] { return b.Builds() == 2; }), 0);
  EXPECT_EQ(b.store.GetInt(keys::kLevelPlayed, 0), 7);
  EXPECT_EQ(b.store.GetInt(keys::kLevel, 0), 9);
  EXPECT_EQ(b.g().tableLevel(), 7);
  EXPECT_EQ(b.analytics.names, (std::vector<std::string>{"start7", "fail7", "start7"}));
  EXPECT_EQ(b.hooks.missions, (std::vector<std::string>{"add4"}));
  EXPECT_EQ(b.Count("关卡失败7"), 1);
  EXPECT_EQ(b.Count("关卡开始7"), 2);
  EXPECT_EQ(b.hooks.interstitial, 0);
  EXPECT_EQ(b.hooks.rate, 0);
}

TEST(Outcome, InterstitialIsAskedForFromLevel11) {
  struct Case {
    int level;
    bool fail;  // else a clear by a shot
    bool unlock;
    int asked;
  };
  for (const Case c : {Case{10, false, false, 0}, Case{10, true, false, 0}, Case{11, true, false, 1},
                       Case{11, false, false, 1}, Case{11, false, true, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.level << (c.fail ? " fail" : c.unlock ? " unlock" : " clear"));
    Board b(UniformTable(12, 1, 0, 1, 0),
            [&](engine::MemoryStore& s) { s.SetInt(keys::kLevelPlayed, c.level); });
    b.Play();
    if (c.fail) {
      b.g().DOGameOver();
    } else if (c.unlock) {
      b.g().LevelUnlocked();
    } else {
      b.ShootAndWait();
      b.Frame();
    }
    EXPECT_TRUE(b.g().isGameOver);
    EXPECT_EQ(b.hooks.interstitial, c.asked);
  }
}

TEST(Outcome, FlashCallsBackAfterSevenTenthsOfRealTime) {
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused);
    Board b({LevelBuilder().Number(1).Top(1, 0).Bottom(1, 0).Shared()});
    b.Play();
    b.Frames(3);
    if (paused) b.world->NotifyPause(true);
    ASSERT_EQ(b.world->time().timeScale, paused ? 0.0f : 1.0f);
    const double start = b.world->time().unscaledTime;
    b.g().DOGameOver();
    ASSERT_GT(b.FramesUntil([&] { return b.Builds() == 2; }), 0);
    EXPECT_NEAR(b.world->time().unscaledTime - start, 0.7, 1.5 / 60.0);
    EXPECT_FALSE(b.g().isGameOver);
  }
}

TEST(Outcome, FlashTintsEverySpriteAndReturnsToTheBackground) {
  SceneValues v;
  Board b({LevelBuilder().Number(1).Top(1, 1).Bottom(1, 1).Shared()}, {}, v);
  b.Play();
  engine::SpriteRenderer* body = b.world->Find("BodyTOP")->GetComponent<engine::SpriteRenderer>();
  b.g().LevelUnlocked();
  b.Frames(9);  // 0.15 s: the tint has reached the success colour
  EXPECT_EQ(body->color, v.SuccessColor);
  b.FramesUntil([&] { return b.Builds() == 2; });
  EXPECT_EQ(body->color, v.BackgroundColor);
}

TEST(Outcome, ASecondOutcomeDuringAFlashCancelsTheFirst) {
  Board b(UniformTable(5, 1, 0, 1, 0), [](engine::MemoryStore& s) { s.SetInt(keys::kLevelPlayed, 3); });
  b.Play();
  b.g().LevelUnlocked();  // green flash
  b.Frames(20);
  b.g().DOGameOver();  // a replay during the green flash
  b.Frames(120);
  EXPECT_EQ(b.Builds(), 2);  // one rebuild, of the same level
  EXPECT_EQ(b.store.GetInt(keys::kLevelPlayed, 0), 3);
  EXPECT_EQ(b.Count("关卡胜利3"), 0);
  EXPECT_EQ(b.g().failCount, 1);
  EXPECT_FALSE(b.g().isGameOver);
}

TEST(Outcome, ClearOf1200StoresAndWrapsTo101) {
  Board b(UniformTable(3, 1, 0, 1, 0), [](engine::MemoryStore& s) {
    s.SetInt(keys::kLevelPlayed, 1200);
    s.SetInt(keys::kLevel, 1200);
  });
  EXPECT_EQ(b.g().tableLevel(), 1200);
  b.Play();
  b.g().LevelUnlocked();
  ASSERT_GT(b.FramesUntil([&] { return b.Builds() == 2; }), 0);
  EXPECT_EQ(b.store.flushed().at(keys::kLevelPlayed), engine::StoredValue{1201});
  EXPECT_EQ(b.store.flushed().at(keys::kLevel), engine::StoredValue{1201});
  EXPECT_EQ(b.g().tableLevel(), 101);
  EXPECT_EQ(b.g().UsingDataNum, 1201);
  EXPECT_EQ(b.analytics.names.back(), "start1201");
}

TEST(Outcome, PassLevelStoresWithoutFlushOrRebuild) {
  Board b(UniformTable(3, 1, 0, 1, 0));
  const int flushes = b.store.flushCount();
  b.g().PassLevel();
  b.Frames(3);
  EXPECT_EQ(b.store.GetInt(keys::kLevelPlayed, 0), 1199);
  EXPECT_EQ(b.store.flushCount(), flushes);
  EXPECT_EQ(b.Builds(), 1);
  b.g().InterGameUIHide();
  EXPECT_FALSE(b.scene.inGameOverlay->activeSelf());
}

TEST(Lifecycle, BackgroundStopsTimeForegroundResumesQuitFlushes) {
  Board b({LevelBuilder().Number(1).Top(1, 0).Bottom(1, 0).Turn(6.0f).Shared()});
  b.Play();
  b.Frames(6);
  b.world->NotifyPause(true);
  EXPECT_EQ(b.world->time().timeScale, 0.0f);
  const float turned = b.g().CircleBorderTOP->rotation();
  b.Frames(30);
  EXPECT_EQ(b.g().CircleBorderTOP->rotation(), turned);
  b.world->NotifyPause(false);
  EXPECT_EQ(b.world->time().timeScale, 1.0f);
  b.Frames(6);
  EXPECT_NE(b.g().CircleBorderTOP->rotation(), turned);

  b.g().PassLevel();
  EXPECT_EQ(b.store.flushed().count(keys::kLevelPlayed), 0u);
  b.world->NotifyQuit();
  EXPECT_EQ(b.store.flushed().at(keys::kLevelPlayed), engine::StoredValue{1199});
}

}  // namespace
}  // namespace Vessik::Duovex

namespace Vessik::Duovex {
namespace {

TEST(Outcome, AnOutcomeBeforePlayStartsKeepsTheAttachPoints) {
  // Until play starts the circle stays turned by its last rim dot (240 degrees for 3 dots); the rebuild
  // after a replay or a skip from there must still put the dots on the rim.
  for (const bool unlock : {false, true}) {
    SCOPED_TRACE(unlock);
    Board b(UniformTable(3, 1, 3, 1, 3));
    const float attach = b.g().positionTouchBorderTOP;
    ASSERT_FLOAT_EQ(b.g().CircleTOP->rotation(), 240.0f);
    if (unlock) {
      b.g().LevelUnlocked();
    } else {
      b.g().DOGameOver();
    }
    ASSERT_GT(b.FramesUntil([&] { return b.Builds() == 2; }), 0);
    EXPECT_FLOAT_EQ(b.g().positionTouchBorderTOP, attach);
    EXPECT_FLOAT_EQ(b.g().positionTouchBorderBOTTOM, -attach);
    for (DotManager* d : b.DotsUnder("CircleTOP/BorderTOP")) {
      const engine::Vec3 offset = d->node().position() - b.g().CircleTOP->position();
      EXPECT_NEAR(std::hypot(offset.x, offset.y), 5.0f, 1e-4f);  // attachDistance
    }
  }
}

}  // namespace
}  // namespace Vessik::Duovex
