/*
 * Builds the strings that show a day, a play time and a shared result. Localized patterns are
 * filled from argument lists whose order the translations depend on, and each text has a fallback
 * for a missing table or entry.
 */
#include "game/daily/daily_texts.hpp"

#include <vector>

#include "engine/text/localization.hpp"
#include "game/daily/daily_date.hpp"

namespace Vessik::Duovex {

namespace {
std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }
}  // namespace

std::string ShownDate(const engine::Localization* texts, int day) {
  if (texts == nullptr) return DayText(day);
  const CivilDate date = DateOfDay(day);
  const std::string month = texts->GetText("TxtMonth" + TwoDigits(date.month));
  // A month without a name in the texts is shown as its two-digit number.
  const std::vector<std::string> args{std::to_string(date.day),
                                      month.empty() ? TwoDigits(date.month) : month};
  return texts->GetFormattedText("TxtDailyDate", args).value_or(DayText(day));
}

std::string PlayedTime(int ms) {
  // Part seconds are cut off and negative times show as zero: 65999 ms is 65 s, shown as "1:05".
  const int seconds = ms > 0 ? ms / 1000 : 0;
  const int hours = seconds / 3600;
  const int minutes = seconds / 60 % 60;
  const std::string rest = TwoDigits(seconds % 60);
  if (hours > 0) return std::to_string(hours) + ":" + TwoDigits(minutes) + ":" + rest;
  return std::to_string(minutes) + ":" + rest;
}

std::string DailyShareText(const engine::Localization* texts, int day, int clearedTry, int streak) {
  const std::vector<std::string> args{DayText(day), std::to_string(clearedTry), std::to_string(streak)};
  // Built up front because it serves both without texts and when the entry gives no value.
  const std::string english =
      "Duovex daily " + args[0] + " — cleared on try " + args[1] + ", streak " + args[2];
  if (texts == nullptr) return english;
  return texts->GetFormattedText("TxtDailyShare", args).value_or(english);
}

}  // namespace Vessik::Duovex
