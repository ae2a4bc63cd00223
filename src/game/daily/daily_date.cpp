/*
 * Converts between day numbers, civil dates and ISO text, and gives today's day number. DayOfDate
 * and DateOfDay are inverses that work on years beginning in March, so the leap day comes last in
 * its year and the month lengths follow one formula. ParseDayText checks its text before it
 * converts, while DayText and DayOfUnixSeconds clamp to the calendar's range.
 */
#include "game/daily/daily_date.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>

namespace Vessik::Duovex {

namespace {

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12 or the index leaves the table; ParseDayText tests it before it
  // calls.
  return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

// A run of exactly `width` decimal digits.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t width) {
  if (at + width > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

void AppendPadded(std::string& out, int value, int width) {
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  for (int pad = width - static_cast<int>(end - digits); pad > 0; --pad) out += '0';
  out.append(digits, end);
}

}  // namespace

// Days from civil and back, counted in eras of 400 years (146097 days), each starting on 1 March.
int DayOfDate(const CivilDate& date) {
  const int y = date.year - (date.month <= 2 ? 1 : 0);
  // Integer division truncates toward zero, so negative years are shifted first to round down: -1
  // gives (-1 - 399) / 400 = -1.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yearOfEra = y - era * 400;
  // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
  // 61 for May.
  const int dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // The offset puts 1970-01-01 at 0: era 4 and dayOfEra 135080 give 584388 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

CivilDate DateOfDay(int day) {
  const int z = day + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int dayOfEra = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term keeps the era's final day in
  // year 399: (146096 - 100 + 4 - 1) / 365 = 399.
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int shiftedMonth = (5 * dayOfYear + 2) / 153;
  CivilDate date;
  date.day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  date.month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  date.year = yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0);
  return date;
}

std::optional<int> ParseDayText(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto y = Digits(text, 0, 4);
  const auto m = Digits(text, 5, 2);
  const auto d = Digits(text, 8, 2);
  if (!y || !m || !d || *y < 1970 || *m < 1 || *m > 12 || *d < 1 || *d > DaysInMonth(*y, *m))
    return std::nullopt;
  return DayOfDate({*y, *m, *d});
}

std::string DayText(int day) {
  const CivilDate date = DateOfDay(std::clamp(day, kFirstDailyDay, kLastDailyDay));
  std::string text;
  AppendPadded(text, date.year, 4);
  text += '-';
  AppendPadded(text, date.month, 2);
  text += '-';
  AppendPadded(text, date.day, 2);
  return text;
}

int DayOfUnixSeconds(std::int64_t seconds) {
  constexpr std::int64_t kSecondsPerDay = 86400;
  std::int64_t day = seconds / kSecondsPerDay;
  if (seconds % kSecondsPerDay < 0) --day;
  // Clamped in 64 bits before the cast, so a far-off time cannot wrap around in int.
  return static_cast<int>(std::clamp<std::int64_t>(day, kFirstDailyDay, kLastDailyDay));
}

int TodayByClock() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return DayOfUnixSeconds(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

}  // namespace Vessik::Duovex
