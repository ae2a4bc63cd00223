// Fairness bound, fair / unfair / unwinnable verdicts, and the difficulty measure.
#include <gtest/gtest.h>

#include "game/solver/assessment.hpp"
#include "support/level_builder.hpp"
#include "support/solver_fixtures.hpp"

namespace Vessik::Duovex {
namespace {

using support::DefaultBoard;
using support::LevelBuilder;

TEST(FairWindowBound, ShrinksOneFrameEvery140LevelsToAFloorOfFour) {
  const std::pair<int, int> cases[] = {{1, 12},   {140, 12}, {141, 11}, {280, 11}, {281, 10}, {700, 8},
                                       {1120, 5}, {1121, 4}, {1200, 4}, {5000, 4}, {0, 12},   {-3, 12}};
  for (const auto& [level, bound] : cases) EXPECT_EQ(FairWindowBound(level), bound) << "level " << level;
}

// Fourteen starting dots leave gaps of under a degree that a new dot can take: the level can be cleared,
// but only within a frame or two. Fifteen leave none.
TEST(AssessLevel, TellsFairUnfairAndUnwinnableLevelsApart) {
  const struct {
    const char* name;
    Level level;
    bool winnable;
    bool fair;
  } cases[] = {
      {"roomy", LevelBuilder().Turn(8.0f).Ease(1).Loop(2).Top(3, 1).Bottom(3, 1).Build(), true, true},
      {"gaps of a frame", LevelBuilder().Turn(8.0f).Ease(1).Loop(0).Top(1, 14).Bottom(1, 0).Build(), true,
       false},
      {"no gap", LevelBuilder().Turn(8.0f).Ease(1).Loop(0).Top(1, 15).Bottom(1, 0).Build(), false, false},
      {"nothing to shoot", LevelBuilder().Turn(8.0f).Ease(1).Loop(0).Top(0, 2).Bottom(0, 2).Build(), false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelAssessment a = AssessLevel(DefaultBoard(), c.level, 1);
    EXPECT_EQ(a.bound, 12);
    EXPECT_EQ(a.winnable, c.winnable);
    EXPECT_EQ(a.fair, c.fair);
    if (c.winnable) {
      EXPECT_EQ(a.windows.size(), a.solution.taps.size());
      EXPECT_EQ(a.narrowest >= a.bound, c.fair);
      EXPECT_GT(a.clearFrame, a.solution.taps.back());
    } else {
      EXPECT_TRUE(a.solution.taps.empty());
    }
  }
}

TEST(MeasureDifficulty, RisesWithDotsCrowdingSpeedAndTightWindows) {
  const auto measure = [](const Level& level, int narrowest) {
    LevelModel model(DefaultBoard(), level);
    return MeasureDifficulty(model, narrowest);
  };
  const LevelDifficulty base =
      measure(LevelBuilder().Turn(8.0f).Ease(1).Loop(2).Top(3, 1).Bottom(3, 1).Build(), 20);
  const LevelDifficulty moreDots =
      measure(LevelBuilder().Turn(8.0f).Ease(1).Loop(2).Top(8, 1).Bottom(8, 1).Build(), 20);
  const LevelDifficulty crowded =
      measure(LevelBuilder().Turn(8.0f).Ease(1).Loop(2).Top(3, 6).Bottom(3, 1).Build(), 20);
  const LevelDifficulty faster =
      measure(LevelBuilder().Turn(4.0f).Ease(1).Loop(2).Top(3, 1).Bottom(3, 1).Build(), 20);
  const LevelDifficulty eased =
      measure(LevelBuilder().Turn(8.0f).Ease(16).Loop(2).Top(3, 1).Bottom(3, 1).Build(),
              20);  // in-out quint: fast in the middle
  const LevelDifficulty tight =
      measure(LevelBuilder().Turn(8.0f).Ease(1).Loop(2).Top(3, 1).Bottom(3, 1).Build(), 5);
  EXPECT_GT(moreDots.load, base.load);
  EXPECT_GT(crowded.crowding, base.crowding);
  EXPECT_NEAR(base.peakDegreesPerSecond, 45.0f, 0.1f);  // one turn in 8 s
  EXPECT_NEAR(faster.peakDegreesPerSecond, 90.0f, 0.1f);
  EXPECT_GT(eased.speed, 4.0 * base.speed);
  EXPECT_GT(tight.timing, base.timing);
  for (const LevelDifficulty& d : {moreDots, crowded, faster, eased, tight}) EXPECT_GT(d.score, base.score);
  for (const LevelDifficulty& d : {base, moreDots, crowded, faster, eased, tight}) {
    for (double part : {d.load, d.crowding, d.speed, d.timing}) {
      EXPECT_GE(part, 0.0);
      EXPECT_LE(part, 1.0);
    }
  }
  // A restart loop jumps from a full turn back to 0: that is no motion and must not count as speed.
  EXPECT_NEAR(measure(LevelBuilder().Turn(8.0f).Ease(1).Loop(0).Top(3, 1).Bottom(3, 1).Build(), 20)
                  .peakDegreesPerSecond,
              45.0f, 0.1f);
}

}  // namespace
}  // namespace Vessik::Duovex
