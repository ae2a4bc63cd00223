/*
 * Sorts single code points into the classes that line breaking and font choice ask about. Marks
 * and punctuation go by the Unicode general category, which Category() fetches from HarfBuzz;
 * spaces and invisible characters are fixed lists that need no library call. The classes may
 * overlap, so callers must mind the order of their tests.
 */
#include "platform/sdl/text/char_class.hpp"

#include <hb.h>

#include "platform/sdl/text/text_libraries.hpp"

namespace platform {
namespace {

hb_unicode_general_category_t Category(char32_t c) {
  return Text().hb_unicode_general_category(Text().hb_unicode_funcs_get_default(), c);
}

}  // namespace

bool IsMark(char32_t c) {
  const auto cat = Category(c);
  return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK || cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

bool IsBreakingSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\u200B'; }

// U+200B is in here and in IsBreakingSpace too: FindBreaks therefore puts no break before it but
// may allow one after it.
bool IsDefaultIgnorable(char32_t c) {
  return c == U'\u00AD' || c == U'\u034F' || c == U'\u061C' || (c >= U'\u200B' && c <= U'\u200F') ||
         (c >= U'\u202A' && c <= U'\u202E') || (c >= U'\u2060' && c <= U'\u206F') ||
         (c >= U'\uFE00' && c <= U'\uFE0F') || c == U'\uFEFF' || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool ForbidsBreakBefore(char32_t c) {
  // By category these are letters, so the punctuation test below would let them start a line.
  switch (c) {
    // Japanese prolonged sound mark, iteration marks and small kana (kinsoku shori).
    case U'\u30FC':
    case U'\u3005':
    case U'\u309D':
    case U'\u309E':
    case U'\u30FD':
    case U'\u30FE':
    case U'\u3041':
    case U'\u3043':
    case U'\u3045':
    case U'\u3047':
    case U'\u3049':
    case U'\u3063':
    case U'\u3083':
    case U'\u3085':
    case U'\u3087':
    case U'\u308E':
    case U'\u30A1':
    case U'\u30A3':
    case U'\u30A5':
    case U'\u30A7':
    case U'\u30A9':
    case U'\u30C3':
    case U'\u30E3':
    case U'\u30E5':
    case U'\u30E7':
    case U'\u30EE':
    case U'\u30F5':
    case U'\u30F6':
      return true;
    default:
      break;
  }
  // Closing brackets and quotes have categories of their own; full stops, commas and the
  // ideographic U+3002 fall under other punctuation.
  const auto cat = Category(c);
  return cat == HB_UNICODE_GENERAL_CATEGORY_CLOSE_PUNCTUATION ||
         cat == HB_UNICODE_GENERAL_CATEGORY_FINAL_PUNCTUATION ||
         cat == HB_UNICODE_GENERAL_CATEGORY_OTHER_PUNCTUATION;
}

bool ForbidsBreakAfter(char32_t c) {
  const auto cat = Category(c);
  return cat == HB_UNICODE_GENERAL_CATEGORY_OPEN_PUNCTUATION ||
         cat == HB_UNICODE_GENERAL_CATEGORY_INITIAL_PUNCTUATION;
}

}  // namespace platform
