#pragma once
// Which font families draw which script. Debian's Noto packages cover every script the game writes in;
// fontconfig alone would pick e.g. DejaVu Sans for Arabic, which lacks the joining forms' polish and Noto's
// metrics, so the families are named here and fontconfig only says where they live.

#include "platform/sdl/text/script.hpp"

#include <string_view>
#include <vector>

namespace platform {

// Families to try for `script`, best first. `language` (BCP 47, e.g. "zh-TW", "ja") decides between the
// Simplified, Traditional, Japanese and Korean designs of the shared Han characters.
std::vector<std::string_view> PreferredFamilies(Script script, std::string_view language);

// The language to assume for Han characters when the caller gave none: kana mean Japanese, Hangul Korean.
std::string_view GuessCjkLanguage(std::u32string_view text);

inline constexpr std::string_view kDefaultFamily = "Noto Sans";

}  // namespace platform
