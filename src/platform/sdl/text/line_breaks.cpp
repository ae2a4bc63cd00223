#include "platform/sdl/text/line_breaks.hpp"

#include "platform/sdl/text/char_class.hpp"
#include "platform/sdl/text/script.hpp"

namespace platform {
namespace {

bool IsWrittenWithoutSpaces(char32_t c) {
  switch (ScriptOf(c)) {
    case MakeScript("Hani"):
    case MakeScript("Hira"):
    case MakeScript("Kana"):
    case MakeScript("Bopo"):
    case MakeScript("Thai"):
    case MakeScript("Laoo"):
    case MakeScript("Khmr"):
    case MakeScript("Mymr"):
      return true;
    default:
      // Full-width forms and CJK punctuation are Common but behave like the ideographs around them.
      return (c >= U'\u3000' && c <= U'\u303F') || (c >= U'\uFF00' && c <= U'\uFFEF');
  }
}

// Thai vowels written before their consonant, and spacing vowels that follow it: both belong to one cluster.
bool IsThaiLeadingVowel(char32_t c) { return c >= U'\u0E40' && c <= U'\u0E44'; }
bool IsThaiFollowingVowel(char32_t c) {
  return c == U'\u0E30' || c == U'\u0E32' || c == U'\u0E33' || c == U'\u0E45';
}

bool IsGraphemeBoundary(char32_t before, char32_t after) {
  if (IsMark(after) || IsDefaultIgnorable(after) || before == U'\u200D') return false;
  if (IsThaiLeadingVowel(before) || IsThaiFollowingVowel(after)) return false;
  return true;
}

}  // namespace

std::vector<BreakKind> FindBreaks(std::u32string_view paragraph) {
  std::vector<BreakKind> breaks(paragraph.size() + 1, BreakKind::None);
  for (std::size_t i = 1; i < paragraph.size(); ++i) {
    const char32_t before = paragraph[i - 1];
    const char32_t after = paragraph[i];
    if (!IsGraphemeBoundary(before, after)) continue;
    breaks[i] = BreakKind::Grapheme;
    if (IsBreakingSpace(after)) continue;  // spaces stay at the end of the line they follow
    if (IsBreakingSpace(before)) {
      breaks[i] = BreakKind::Allowed;
    } else if ((IsWrittenWithoutSpaces(before) || IsWrittenWithoutSpaces(after)) &&
               !ForbidsBreakBefore(after) && !ForbidsBreakAfter(before)) {
      breaks[i] = BreakKind::Allowed;
    }
  }
  return breaks;
}

}  // namespace platform
