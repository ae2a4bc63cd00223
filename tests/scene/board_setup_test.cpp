// Building the board: which level is built, where the dots go, the turning, colours and the skip button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/sprite.hpp"
#include "engine/ui/ui.hpp"
#include "game/data_manager.hpp"
#include "game/level_manager.hpp"
#include "game/progress_keys.hpp"
#include "scene/board_state.hpp"
#include "scene/scene_values.hpp"
#include "support/board_fixture.hpp"
#include "support/level_builder.hpp"

namespace Vessik::Duovex {
namespace {

using support::Board;
using support::LevelBuilder;
using support::UniformTable;

// A full table of 1200 levels whose TOP queue size tells the level apart: level n has n % 7 + 1 dots.
std::vector<std::shared_ptr<Level>> NumberedTable() {
  // Ascending order puts level n at index n - 1. The sizes run from 1 to 7 and repeat, so they
  // tell neighbouring levels apart but not levels a multiple of 7 apart.
  std::vector<std::shared_ptr<Level>> table;
  for (int n = 1; n <= 1200; ++n)
    table.push_back(LevelBuilder().Number(n).Top(n % 7 + 1, 0).Bottom(1, 0).Shared());
  return table;
}

// The expected numbers fit 100 + (n - 1200) % 1000 for a stored n above 1200: 1201 gives 101, 2199
// gives 1099, and 2200 starts the range again at 100. 1200 itself is still taken as it is.
TEST(BoardBuild, LevelsPast1200WrapInto100To1099) {
  struct Case {
    int stored;
    int built;
  };
  for (const Case c :
       {Case{1, 1}, Case{1200, 1200}, Case{1201, 101}, Case{2199, 1099}, Case{2200, 100}, Case{2201, 101}}) {
    SCOPED_TRACE(c.stored);
    Board b(NumberedTable(), [&](engine::MemoryStore& s) { s.SetInt(keys::kLevelPlayed, c.stored); });
    EXPECT_EQ(b.g().tableLevel(), c.built);
    // The queue size shows that the record was wrapped too, not just the number. For a stored 2199
    // the board must hold 1099 % 7 + 1 = 1 dot, where the unwrapped number would give 2.
    EXPECT_EQ(b.g().DotsToTopList, c.built % 7 + 1);
    EXPECT_EQ(b.g().UsingDataNum, c.stored);                     // events report the stored number
    EXPECT_EQ(b.store.GetInt(keys::kLevelPlayed, 0), c.stored);  // a table entry writes nothing
    // Play() has not been called, so the board must stand finished and refuse shots.
    EXPECT_TRUE(b.g().isGameOver);
    EXPECT_FALSE(b.g().canShoot);
  }
}

// The override picks the record that is built, while events go on reporting the stored number,
// here 3.
TEST(BoardBuild, TmpLevelOverridesTheSavedProgress) {
  SceneValues v;
  v.tmp_level = 7;
  Board b(
      NumberedTable(), [](engine::MemoryStore& s) { s.SetInt(keys::kLevelPlayed, 3); }, v);
  EXPECT_EQ(b.g().tableLevel(), 7);
  // Level 7 gives 1 dot; the stored level 3 would give 4, so the two sources cannot be mixed up.
  EXPECT_EQ(b.g().DotsToTopList, 7 % 7 + 1);
  EXPECT_EQ(b.g().UsingDataNum, 3);
}

// Any 32-bit override is taken; 0 and below build the rule's record: yoyo, out-quad (a code of 0 or below),
// a turn of 9, 10 or 11 seconds by the truncating remainder of n by 3.
TEST(BoardBuild, ANegativeOrExtremeTmpLevelBuildsTheComputedRecord) {
  struct Case {
    int tmpLevel;
    float turnSeconds;
    int loop;
  };
  // The turn is 9 seconds plus the size of n % 3 for the negative cases: -1 leaves -1 and gives
  // 10, -2 gives 11, -3 leaves 0 and gives 9, and the smallest int leaves -2 and gives 11. The
  // largest int takes different values, 8 seconds and loop type 0.
  for (const Case c :
       {Case{-1, 10.0f, 1}, Case{-2, 11.0f, 1}, Case{-3, 9.0f, 1},
        Case{std::numeric_limits<int>::min(), 11.0f, 1}, Case{std::numeric_limits<int>::max(), 8.0f, 0}}) {
    SCOPED_TRACE(c.tmpLevel);
    SceneValues v;
    // The number goes through the text parser, so the two extremes must also survive being written
    // and read. If this were refused, v would keep its default and the checks below would examine
    // another level, hence ASSERT.
    ASSERT_EQ(ApplySceneOverride(v, "tmp_level=" + std::to_string(c.tmpLevel)), "");
    Board b(
        NumberedTable(), [](engine::MemoryStore&) {}, v);
    // The override is not wrapped into 100 to 1099: even the largest int keeps its own number.
    EXPECT_EQ(b.g().tableLevel(), c.tmpLevel);
    EXPECT_FLOAT_EQ(b.g().rotateCircleDelay, c.turnSeconds);
    EXPECT_EQ(b.g().loopType, c.loop);
    if (c.tmpLevel < 0) {
      EXPECT_LE(b.g().easeType, 0);
    }
    // Every record in the numbered table has at least one TOP dot, so 0 proves that the record was
    // computed and not looked up.
    EXPECT_EQ(b.g().DotsToTopList, 0);
  }
}

TEST(BoardBuild, StoredZeroOrNegativeLevelNumbers) {
  // A stored 0 reads as 1 and is written back; so does a negative number, which would get the rule's record
  // (no dots: a board that can never be cleared).
  Board zero(UniformTable(3, 2, 1, 2, 1), [](engine::MemoryStore& s) {
    s.SetInt(keys::kLevelPlayed, 0);
    s.SetInt(keys::kLevel, 0);
  });
  EXPECT_EQ(zero.g().tableLevel(), 1);
  // The check reads what was flushed, so the repaired number has to be written out and not just
  // used for this board.
  EXPECT_EQ(zero.store.flushed().at(keys::kLevelPlayed), engine::StoredValue{1});
  EXPECT_EQ(zero.store.flushed().at(keys::kLevel), engine::StoredValue{1});
  EXPECT_EQ(zero.g().DotsToTopList, 2);

  Board negative(UniformTable(3, 2, 1, 2, 1),
                 [](engine::MemoryStore& s) { s.SetInt(keys::kLevelPlayed, -5); });
  EXPECT_EQ(negative.g().tableLevel(), 1);
  EXPECT_EQ(negative.g().UsingDataNum, 1);
  EXPECT_EQ(negative.g().DotsToTopList, 2);
  EXPECT_EQ(negative.store.flushed().at(keys::kLevelPlayed), engine::StoredValue{1});
  // The log line of the level start carries the level number, so these frames show that play
  // itself also runs with 1 and not with -5.
  negative.Play();
  negative.Frames(5);
  EXPECT_TRUE(negative.capture.Contains("关卡开始1"));
}

// Over these four values the two directions are independent: an odd scene level turns TOP by +1
// and an even one by -1, while 0 and 1 turn BOTTOM by +1 and 2 and 3 by -1.
TEST(BoardBuild, TurningDirectionsFollowTheSceneLevel) {
  struct Case {
    int sceneLevel;
    float top, bottom;
  };
  for (const Case c : {Case{0, -1, 1}, Case{1, 1, 1}, Case{2, -1, -1}, Case{3, 1, -1}}) {
    SCOPED_TRACE(c.sceneLevel);
    SceneValues v;
    v.Level = c.sceneLevel;
    Board b({LevelBuilder().Number(1).Top(1, 0).Bottom(1, 0).Turn(6.0f).Loop(2).Shared()}, {}, v);
    EXPECT_EQ(b.g().rotateVectorTOP, (engine::Vec3{0, 0, c.top}));
    EXPECT_EQ(b.g().rotateVectorBOTTOM, (engine::Vec3{0, 0, c.bottom}));
    b.Play();
    b.Frames(30);  // half a second of a 6-second linear turn: 30 degrees
    // At 60 degrees a second a frame is worth 1 degree, so a tolerance of 0.5 notices a turn that
    // is even one frame too long or too short. The sign of the angle follows the direction.
    EXPECT_NEAR(b.g().CircleBorderTOP->rotation(), 30.0f * c.top, 0.5f);
    EXPECT_NEAR(b.g().CircleBorderBOTTOM->rotation(), 30.0f * c.bottom, 0.5f);
  }
}

// With a dot size of 2, slot 3 of the TOP queue lies at (7.2, 1.2), and the same BOTTOM slot is
// that point mirrored through the origin.
TEST(BoardBuild, QueueSlotsAndSlide) {
  SceneValues v;
  v.dotSize = 2.0f;
  Board b({LevelBuilder().Number(1).Top(4, 0).Bottom(4, 0).Shared()}, {}, v);
  GameManager& g = b.g();
  EXPECT_FLOAT_EQ(g.sizeDot, 2.0f);
  const engine::Vec3 top3 = g.getDotPositionTop(3);
  const engine::Vec3 bottom3 = g.getDotPositionBottom(3);
  EXPECT_FLOAT_EQ(top3.x, 7.2f);
  EXPECT_FLOAT_EQ(top3.y, 1.2f);
  EXPECT_EQ(top3.z, 0.0f);
  EXPECT_FLOAT_EQ(bottom3.x, -7.2f);
  EXPECT_FLOAT_EQ(bottom3.y, -1.2f);
  // BOTTOM's z is a negative zero, as negating the whole TOP vector gives. A plain comparison
  // treats 0 and -0 as equal, so the sign bit has to be read.
  EXPECT_TRUE(std::signbit(bottom3.z));
  // Once the slides are over, every queued dot stands on its slot with its contact shape off.
  b.Frames(10);
  // These sizes must hold before the loop, which indexes both queues up to 3 without a check of
  // its own.
  ASSERT_EQ(g.DotsTop.size(), 4u);
  ASSERT_EQ(g.DotsBottom.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g.DotsTop[i]->node().position(), g.getDotPositionTop(i));
    EXPECT_EQ(g.DotsBottom[i]->node().position(), g.getDotPositionBottom(i));
    EXPECT_FALSE(g.DotsTop[i]->shape()->isEnabled());
  }
  EXPECT_EQ(g.DotsTopNumTxt->text, "4");
}

TEST(BoardBuild, AttachPointsAndCamera) {
  Board b({LevelBuilder().Number(1).Top(1, 0).Bottom(1, 0).Shared()});
  GameManager& g = b.g();
  EXPECT_FLOAT_EQ(g.height, 40.0f);
  // The circles' centres lie height / 4.5 from the middle, about 8.89 for a height of 40. The
  // contact lines are 5 nearer to the middle, at about 3.89 and -3.89.
  EXPECT_FLOAT_EQ(g.centerCircle, 40.0f / 4.5f);
  EXPECT_FLOAT_EQ(g.CircleTOP->position().y, g.centerCircle);
  EXPECT_FLOAT_EQ(g.CircleBOTTOM->position().y, -g.centerCircle);
  EXPECT_FLOAT_EQ(g.positionTouchBorderTOP, g.centerCircle - 5.0f);  // attachDistance 5
  EXPECT_FLOAT_EQ(g.positionTouchBorderBOTTOM, -(g.centerCircle - 5.0f));
  // 50 of 1920 pixels kept for the banner.
  EXPECT_FLOAT_EQ(g.cam->node().position().y, -1.0416675f);
  EXPECT_FLOAT_EQ(g.cam->node().position().z, -10.0f);
}

// Takes its own copy, so the captured state is left as it was. Sorting makes the comparison
// independent of the order in which the dots were listed.
std::vector<float> Sorted(std::vector<float> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The step is 360 divided by the number of rim dots: 4 on TOP give 90 degrees and 3 on BOTTOM give
// 120. The angles are compared exactly, without a tolerance.
TEST(BoardBuild, RimDotsAreEvenlySpacedOncePlayStarts) {
  Board b({LevelBuilder().Number(1).Top(1, 4).Bottom(1, 3).Shared()});
  b.Play();
  const BoardState s = CaptureBoardState(b.g());
  EXPECT_EQ(Sorted(s.top.dotAngles), (std::vector<float>{0.0f, 90.0f, 180.0f, 270.0f}));
  EXPECT_EQ(Sorted(s.bottom.dotAngles), (std::vector<float>{0.0f, 120.0f, 240.0f}));
  // Rim dots are solid obstacles: their contact shape is on and is no trigger, unlike that of the
  // queued dots, which is off. Of its two ray sprites a dot shows the one that belongs to its own
  // circle.
  for (DotManager* d : b.DotsUnder("CircleTOP/BorderTOP")) {
    EXPECT_TRUE(d->shape()->isEnabled());
    EXPECT_FALSE(d->shape()->isTrigger());
    EXPECT_TRUE(d->phareSpriteTOP->enabled);
    EXPECT_FALSE(d->phareSpriteBOTTOM->enabled);
  }
  for (DotManager* d : b.DotsUnder("CircleBOTTOM/BorderBOTTOM")) {
    EXPECT_TRUE(d->phareSpriteBOTTOM->enabled);
    EXPECT_FALSE(d->phareSpriteTOP->enabled);
  }
}

TEST(BoardBuild, PaletteLastColourIsNeverPicked) {
  const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  // With two colours the last one, blue, must not appear anywhere. With a single colour that one
  // is also the last, yet it still has to be used.
  for (const auto& palette : {std::vector<engine::Color>{red}, std::vector<engine::Color>{red, blue}}) {
    SCOPED_TRACE(palette.size());
    SceneValues v;
    v.DotsColors = palette;
    Board b({LevelBuilder().Number(1).Top(8, 4).Bottom(8, 4).Shared()}, {}, v);
    EXPECT_EQ(b.g().CircleCenterSprite->color, red);
    EXPECT_EQ(b.g().CircleCenterSprite2->color, red);
    int dots = 0;
    for (const char* holder : {"CircleTOP/BorderTOP", "CircleBOTTOM/BorderBOTTOM", "Dots_Parents_OutSide"}) {
      for (DotManager* d : b.DotsUnder(holder)) {
        ++dots;
        EXPECT_EQ(d->DotSprite->color, red);
        EXPECT_EQ(d->phareSpriteTOP->color, red);
      }
    }
    // The total of 25 proves that the loops above really visited the dots; an empty holder would
    // otherwise pass every colour check unnoticed.
    EXPECT_EQ(dots, 4 + 4 + 8 + 8 + 1);  // and the measuring dot
  }
}

TEST(BoardBuild, OnlyTheFirstBuildMakesAMeasuringDot) {
  Board b({LevelBuilder().Number(1).Top(2, 0).Bottom(0, 0).Shared()});
  // Two queued TOP dots and the measuring dot share this holder.
  EXPECT_EQ(b.DotsUnder("Dots_Parents_OutSide").size(), 3u);
  // An empty BOTTOM queue shows 0 and holds nothing.
  EXPECT_TRUE(b.g().DotsBottom.empty());
  EXPECT_EQ(b.g().DotsBtmNumTxt->text, "0");
  // The old dots are cleared before the rebuild so that they are not counted with the new ones.
  // The holder then has 2 dots, the TOP queue alone, because the second build adds no measuring
  // dot.
  b.g().CleanDots();
  b.g().CreateGame();
  b.Frame();
  EXPECT_EQ(b.DotsUnder("Dots_Parents_OutSide").size(), 2u);
  EXPECT_EQ(b.Builds(), 2);
}

TEST(BoardBuild, SkipButtonFromTheFifthFailureInARow) {
  // These are the two sides of the threshold: 3 becomes the fourth failure and 4 the fifth.
  for (const int before : {3, 4}) {
    SCOPED_TRACE(before);
    Board b({LevelBuilder().Number(1).Top(1, 0).Bottom(1, 0).Shared()});
    EXPECT_EQ(b.hooks.hideLock, 1);  // the start-up build
    b.Play();
    b.g().failCount = before;
    b.g().DOGameOver();
    // The button is decided when the board is rebuilt after the failure, so the test waits for the
    // second build. That build calls one of the two hooks: at 4 failures hideLock goes from 1 to
    // 2, at 5 showLock goes from 0 to 1 and hideLock stays at 1.
    ASSERT_GT(b.FramesUntil([&] { return b.Builds() == 2; }), 0);
    EXPECT_EQ(b.g().failCount, before + 1);
    EXPECT_EQ(b.hooks.showLock, before + 1 >= 5 ? 1 : 0);
    EXPECT_EQ(b.hooks.hideLock, before + 1 >= 5 ? 1 : 2);
  }
}

// The two stored numbers differ on purpose: the caption must show the level being played, 3, and
// not the 5 stored beside it.
TEST(BoardBuild, LevelCaptionShowsTheLevelPlayed) {
  Board b(UniformTable(5, 1, 0, 1, 0), [](engine::MemoryStore& s) {
    s.SetInt(keys::kLevelPlayed, 3);
    s.SetInt(keys::kLevel, 5);
  });
  EXPECT_NE(b.g().levelText->text.find('3'), std::string::npos) << b.g().levelText->text;
}

TEST(BoardBuild, LevelCaptionFollowsALanguageAppliedAfterTheBoardIsBuilt) {
  // The saved language is applied when the language panel starts, after the first board is built.
  Board b(UniformTable(5, 1, 0, 1, 0), [](engine::MemoryStore& s) { s.SetInt(keys::kLevelPlayed, 3); });
  ASSERT_EQ(b.g().levelText->text, "Level 3");
  b.localization.ChangeLanguage(engine::Language::Arabic);
  EXPECT_EQ(b.g().levelText->text, *b.localization.GetFormattedText("TxtLevelNum", {3}));
  // Rules out a fallback to the English text, with which the comparison above would still succeed.
  EXPECT_NE(b.g().levelText->text, "Level 3");
  b.Play();
  b.g().SetTextLevel();  // the stored level (1 here) is written, and kept across the next change
  b.localization.ChangeLanguage(engine::Language::English);
  EXPECT_EQ(b.g().levelText->text, "Level 1");
}

// The inner block ends the board's life. The class-wide pointers must be null after it, or the
// next test would start with pointers into a destroyed world.
TEST(BoardBuild, ClassWideReferencesDoNotOutliveTheirWorld) {
  {
    Board b({LevelBuilder().Number(1).Top(1, 0).Bottom(1, 0).Shared()});
    EXPECT_EQ(GameManager::self, &b.g());
    EXPECT_EQ(LevelManager::self, b.scene.levelManager);
  }
  EXPECT_EQ(GameManager::self, nullptr);
  EXPECT_EQ(LevelManager::self, nullptr);
  EXPECT_EQ(DataManager::instance, nullptr);
}

}  // namespace
}  // namespace Vessik::Duovex
