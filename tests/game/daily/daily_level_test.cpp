// The day's level of the daily challenge: made from the day alone, proven, and in its band every day.
#include "game/daily/daily_level.hpp"

#include <gtest/gtest.h>

#include "game/daily/daily_date.hpp"
#include "support/solver_fixtures.hpp"

namespace Vessik::Duovex {
namespace {

using support::DefaultBoard;

// The solver runs some fifty times slower under the sanitizers: two weeks of days there, a year elsewhere.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDays = 14;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kDays = 14;
#else
constexpr int kDays = 365;
#endif
#else
constexpr int kDays = 365;
#endif

TEST(DailyLevel, TheSameDayGivesTheSameLevelAndEachDayItsOwn) {
  const int day = *ParseDayText("2027-01-04");
  const DailyLevel a = MakeDailyLevel(DefaultBoard(), day);
  const DailyLevel b = MakeDailyLevel(DefaultBoard(), day);
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.candidate, b.candidate);
  EXPECT_EQ(DailyLevelLine(a), DailyLevelLine(b));
  EXPECT_NE(MakeDailyLevel(DefaultBoard(), day + 1).level, a.level);
}

// A year of days (two weeks under the sanitizers): each one's level is proven winnable and fair, cleared
// within 25 seconds, and the default player clears a quarter to a half of first tries, in at most six tries
// on average.
TEST(DailyLevel, AYearOfDaysIsProvenAndInTheBand) {
  const DailyRules rules;
  const int first = *ParseDayText("2027-01-01");
  for (int day = first; day < first + kDays; ++day) {
    const DailyLevel d = MakeDailyLevel(DefaultBoard(), day);
    SCOPED_TRACE(DayText(day));
    ASSERT_TRUE(d.inBand);
    EXPECT_TRUE(d.assessment.winnable);
    EXPECT_TRUE(d.assessment.fair);
    EXPECT_GE(d.assessment.narrowest, FairWindowBound(rules.levelNumber));
    EXPECT_TRUE(d.assessment.odds.exact);
    EXPECT_LE(d.assessment.clearFrame, rules.maxClearFrames);
    EXPECT_GE(d.clearRate(), rules.lowestClear);
    EXPECT_LE(d.clearRate(), rules.highestClear);
    EXPECT_LE(d.expectedTries(), rules.mostTries);
    LevelModel model(DefaultBoard(), d.level);
    EXPECT_TRUE(model.Simulate(d.assessment.solution.taps).cleared);
  }
}

}  // namespace
}  // namespace Vessik::Duovex
