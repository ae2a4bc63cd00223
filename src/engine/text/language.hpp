#pragma once
// The languages the game offers. The numbers are fixed: they are what the data and the saved choice refer to,
// so a value never changes its number.

#include <optional>
#include <string_view>

namespace engine {

enum class Language : int {
  English = 0,
  French = 1,
  Spanish = 2,
  Italian = 3,
  German = 4,
  Korean = 5,
  Chinese = 6,
  Japanese = 7,
  Russian = 8,
  Portuguese = 9,
  Polish = 10,
  Bengali = 11,
  Bosnian = 12,
  Catalan = 13,
  Czech = 14,
  Welsh = 15,
  Danish = 16,
  Finnish = 17,
  Hindi = 18,
  Croatian = 19,
  Hungarian = 20,
  Indonesian = 21,
  Dutch = 22,
  Slovak = 23,
  Albanian = 24,
  Serbian = 25,
  Swedish = 26,
  Swahili = 27,
  Tamil = 28,
  Thai = 29,
  Turkish = 30,
  Vietnamese = 31,
  Arabic = 32,
  ChineseTW = 33,
};

constexpr int kLanguageCount = 34;

// True for the 34 named values; false for any other number cast to Language.
constexpr bool IsValidLanguage(Language language) {
  const int n = static_cast<int>(language);
  return n >= 0 && n < kLanguageCount;
}

// The value's name exactly as written in the enumeration ("ChineseTW"); empty for a value that is not valid.
std::string_view LanguageName(Language language);

// True for the languages written from right to left (their screens are mirrored).
constexpr bool WritesRightToLeft(Language language) { return language == Language::Arabic; }

// Matches a name against the language names ignoring (ASCII) case: "french" and "FRENCH" give French.
// Anything else, including names with surrounding spaces, gives nullopt.
std::optional<Language> ParseLanguage(std::string_view name);

}  // namespace engine
