#pragma once
// Where a paragraph may be wrapped. A small rule set for UI labels rather than the full line-breaking
// algorithm: break after spaces; between characters of scripts written without spaces (CJK, Thai, Lao, Khmer,
// Myanmar) except before closing punctuation or after opening punctuation; never inside a cluster (before a
// combining mark, around a joiner, inside a Thai vowel-consonant pair).

#include <string_view>
#include <vector>

namespace platform {

enum class BreakKind : unsigned char {
  None,      // would split a cluster
  Grapheme,  // keeps clusters whole; used only when a single word is wider than the line
  Allowed,   // a normal wrap point
};

// One entry per position 0..size(): the kind of break before text[i]. Positions 0 and size() are None.
std::vector<BreakKind> FindBreaks(std::u32string_view paragraph);

}  // namespace platform
