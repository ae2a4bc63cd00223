#pragma once
// Which font families draw which script. Debian's Noto packages cover every script the game writes in, but
// fontconfig's best match for a language is not always a Noto face (for Arabic it is DejaVu Sans), so the
// families are named here and fontconfig only says where they live and what they cover.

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
