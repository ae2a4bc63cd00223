#pragma once
// The device's language as an English name, as the game's language choice compares it with its offered
// languages ("French", "Greek", "ChineseSimplified"). It comes from SDL's preferred locales, which on Linux
// follow LANGUAGE, LC_ALL, LC_MESSAGES and LANG.

#include <string>
#include <string_view>

namespace platform {

// The first preferred locale's name; "Unknown" when there is none or it is not in the list.
std::string DeviceLanguageName();

// The English name of a locale's language ("fr", "pt" with country "BR", "zh" with "TW"); "Unknown" when it
// is not in the list. Chinese is told apart by its country: TW, HK and MO are "ChineseTraditional", CN and
// SG "ChineseSimplified", none "Chinese".
std::string LanguageNameOfLocale(std::string_view language, std::string_view country);

}  // namespace platform
