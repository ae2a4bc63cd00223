/*
 * Converts between language numbers and their names through one table indexed by number, so a name
 * from LanguageName parses back to the same value.
 */
#include "engine/text/language.hpp"

#include <array>

namespace engine {
namespace {

// Indexed by the language's number.
constexpr std::array<std::string_view, kLanguageCount> kNames = {
    "English",    "French",  "Spanish",    "Italian",    "German",  "Korean",    "Chinese",
    "Japanese",   "Russian", "Portuguese", "Polish",     "Bengali", "Bosnian",   "Catalan",
    "Czech",      "Welsh",   "Danish",     "Finnish",    "Hindi",   "Croatian",  "Hungarian",
    "Indonesian", "Dutch",   "Slovak",     "Albanian",   "Serbian", "Swedish",   "Swahili",
    "Tamil",      "Thai",    "Turkish",    "Vietnamese", "Arabic",  "ChineseTW",
};

// Bytes outside A-Z, including those of multi-byte UTF-8, pass through unchanged whatever the
// locale.
constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Equal lengths keep the loop inside `b` and stop "Chinese" from matching "ChineseTW".
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string_view LanguageName(Language language) {
  // Must come before the lookup, as operator[] checks no bounds: 34 would read past the table.
  if (!IsValidLanguage(language)) return {};
  return kNames[static_cast<std::size_t>(language)];
}

std::optional<Language> ParseLanguage(std::string_view name) {
  for (int i = 0; i < kLanguageCount; ++i) {
    if (EqualsIgnoringAsciiCase(name, kNames[static_cast<std::size_t>(i)])) return static_cast<Language>(i);
  }
  // An empty name ends here too, since no table entry is empty.
  return std::nullopt;
}

}  // namespace engine
