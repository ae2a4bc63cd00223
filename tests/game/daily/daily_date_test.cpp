// Day numbers of the daily challenge and the dates they name.
#include "game/daily/daily_date.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace Vessik::Duovex {
namespace {

// Checks the conversions between date text, civil dates and day numbers, counted from 1970-01-01
// as 0, and from Unix seconds to a day. Fixed cases pin known days, a round trip over consecutive
// days catches gaps, and malformed text and times out of range have their own cases.
TEST(DailyDate, DaysAndDatesMatchTheCalendar) {
  const struct {
    const char* text;
    int day;
  } cases[] = {{"1970-01-01", 0},     {"1970-03-01", 59},    {"2000-02-29", 11016}, {"2000-03-01", 11017},
               {"2026-12-31", 20818}, {"2027-01-04", 20822}, {"2100-03-01", 47541}, {"9999-12-31", 2932896}};
  for (const auto& c : cases) {
    EXPECT_EQ(ParseDayText(c.text), c.day) << c.text;
    EXPECT_EQ(DayText(c.day), c.text);
  }
  // Every day of two centuries goes to its date and back, one after another.
  CivilDate previous = DateOfDay(0);
  for (int day = 1; day < 73000; ++day) {
    const CivilDate date = DateOfDay(day);
    ASSERT_EQ(DayOfDate(date), day);
    const bool nextDay =
        date.year == previous.year && date.month == previous.month && date.day == previous.day + 1;
    const bool nextMonth =
        date.day == 1 && (date.month == previous.month + 1 || (date.month == 1 && previous.month == 12));
    ASSERT_TRUE(nextDay || nextMonth) << DayText(day);
    previous = date;
  }
}

TEST(DailyDate, OnlyRealDatesInTheRangeAreRead) {
  // Some entries have the right shape and fail on the calendar alone: 2100 divides by 100 but not
  // by 400, so it has no February 29th.
  for (const char* bad :
       {"", "2027-1-04", "2027-01-4", "2027/01/04", "2027-01-04 ", " 2027-01-04", "2027-02-29", "2100-02-29",
        "2027-13-01", "2027-00-10", "2027-04-31", "1969-12-31", "+027-01-04", "2027-01-0x", "20270104"}) {
    EXPECT_FALSE(ParseDayText(bad).has_value()) << "'" << bad << "'";
  }
  EXPECT_TRUE(ParseDayText("2028-02-29").has_value());
}

TEST(DailyDate, TheDayOfATimeIsItsUtcDay) {
  EXPECT_EQ(DayOfUnixSeconds(0), 0);
  EXPECT_EQ(DayOfUnixSeconds(86399), 0);
  EXPECT_EQ(DayOfUnixSeconds(86400), 1);
  EXPECT_EQ(DayOfUnixSeconds(1799020800), 20822);   // 2027-01-04T00:00:00Z
  EXPECT_EQ(DayOfUnixSeconds(-1), kFirstDailyDay);  // before 1970: the first day
  // INT64_MAX seconds is about 10^14 days, more than a 32-bit int holds, so the result must be the
  // last day rather than a wrapped number.
  EXPECT_EQ(DayOfUnixSeconds(INT64_MAX), kLastDailyDay);
}

}  // namespace
}  // namespace Vessik::Duovex
