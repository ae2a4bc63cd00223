#pragma once
// Days of the daily challenge: whole days since 1970-01-01 in UTC ("day numbers"), the same for every
// player wherever they are, and the civil dates they name (proleptic Gregorian, years 1970 to 9999). All
// integer arithmetic: a day number and its date come out alike on every build.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vessik::Duovex {

inline constexpr int kFirstDailyDay = 0;       // 1970-01-01
inline constexpr int kLastDailyDay = 2932896;  // 9999-12-31

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// The day number of a valid date (no check).
int DayOfDate(const CivilDate& date);
CivilDate DateOfDay(int day);

// "YYYY-MM-DD" with a real date between 1970-01-01 and 9999-12-31; nothing for anything else.
std::optional<int> ParseDayText(std::string_view text);
// The day as "YYYY-MM-DD".
std::string DayText(int day);

// The UTC day of a time in seconds since 1970-01-01 (rounded down, before 1970 too), clamped to the range.
int DayOfUnixSeconds(std::int64_t seconds);
// Today's day by the device's clock.
int TodayByClock();

}  // namespace Vessik::Duovex
