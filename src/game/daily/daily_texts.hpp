#pragma once
// The daily challenge's texts in the current language: the day as people write it ("Jan 4"), the time
// played ("1:05"), and the result as a person would post it.

#include <string>

namespace engine {
class Localization;
}

namespace Vessik::Duovex {

// The day of the month and the month's short name in the language's order (TxtDailyDate, TxtMonth01..12);
// the ISO date without texts.
std::string ShownDate(const engine::Localization* texts, int day);
// Minutes and seconds ("0:42", "12:05"); hours before them from an hour on ("1:02:03").
std::string PlayedTime(int ms);
// "Duovex daily 2027-01-04 — cleared on try 3, streak 5" (TxtDailyShare), with the ISO date.
std::string DailyShareText(const engine::Localization* texts, int day, int clearedTry, int streak);

}  // namespace Vessik::Duovex
