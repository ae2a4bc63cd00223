#pragma once
// Which characters of a laid-out text its fonts cannot draw (each would show as a box). Asks the opened
// fonts themselves, not fontconfig, so it checks what is really drawn.

#include "platform/sdl/text/text_layout.hpp"

#include <string>
#include <vector>

namespace platform {

struct MissingGlyph {
  char32_t character = 0;
  std::size_t index = 0;  // code point index in the cleaned text
  std::string family;     // of the font the run was given; empty when no font could be opened
};

// Characters that need a glyph and lack one; joiners, direction marks and variation selectors need none.
std::vector<MissingGlyph> FindMissingGlyphs(const TextLayout& layout);

}  // namespace platform
