#pragma once
// The few character properties that line breaking and font choice need, answered from HarfBuzz's Unicode
// data.

namespace platform {

// Combining marks (Mn, Mc, Me): they belong to the character before them and never start a line or a run.
bool IsMark(char32_t c);
// Spaces a line may break after (and drops at its end).
bool IsBreakingSpace(char32_t c);
// Invisible format characters (joiners, direction marks, variation selectors) that need no glyph of their
// own.
bool IsDefaultIgnorable(char32_t c);
// Closing and terminal punctuation and the Japanese small kana / iteration marks: a line may not start with
// them.
bool ForbidsBreakBefore(char32_t c);
// Opening punctuation: a line may not end with it.
bool ForbidsBreakAfter(char32_t c);

}  // namespace platform
