// Fairness bound, fair / unfair / unwinnable verdicts, and the difficulty measure.
#include <gtest/gtest.h>

#include "game/solver/assessment.hpp"
#include "support/solver_fixtures.hpp"

namespace Vessik::Duovex {
namespace {

using support::DefaultBoard;
using support::MakeLevel;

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
      {"roomy", MakeLevel(8.0f, 1, 2, 3, 1, 3, 1), true, true},
      {"gaps of a frame", MakeLevel(8.0f, 1, 0, 1, 14, 1, 0), true, false},
      {"no gap", MakeLevel(8.0f, 1, 0, 1, 15, 1, 0), false, false},
      {"nothing to shoot", MakeLevel(8.0f, 1, 0, 0, 2, 0, 2), false, false},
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
  const LevelDifficulty base = measure(MakeLevel(8.0f, 1, 2, 3, 1, 3, 1), 20);
  const LevelDifficulty moreDots = measure(MakeLevel(8.0f, 1, 2, 8, 1, 8, 1), 20);
  const LevelDifficulty crowded = measure(MakeLevel(8.0f, 1, 2, 3, 6, 3, 1), 20);
  const LevelDifficulty faster = measure(MakeLevel(4.0f, 1, 2, 3, 1, 3, 1), 20);
  const LevelDifficulty eased =
      measure(MakeLevel(8.0f, 16, 2, 3, 1, 3, 1), 20);  // in-out quint: fast in the middle
  const LevelDifficulty tight = measure(MakeLevel(8.0f, 1, 2, 3, 1, 3, 1), 5);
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
  EXPECT_NEAR(measure(MakeLevel(8.0f, 1, 0, 3, 1, 3, 1), 20).peakDegreesPerSecond, 45.0f, 0.1f);
}

}  // namespace
}  // namespace Vessik::Duovex
