/*
 * Walks a finished layout in line and run order and lists each character its run's font has no
 * glyph for, repeats included.
 */
#include "platform/sdl/text/glyph_coverage.hpp"

#include "platform/sdl/text/char_class.hpp"
#include "platform/sdl/text/utf8.hpp"

namespace platform {

std::vector<MissingGlyph> FindMissingGlyphs(const TextLayout& layout) {
  std::vector<MissingGlyph> missing;
  for (const TextLine& line : layout.lines) {
    for (const TextRun& run : line.runs) {
      const std::u32string chars = DecodeUtf8Lossy(run.utf8);
      for (std::size_t i = 0; i < chars.size(); ++i) {
        if (IsDefaultIgnorable(chars[i])) continue;
        if (run.font && run.font->HasGlyph(chars[i])) continue;
        // The index counts code points, not bytes: the third character of a run starting at 12
        // gets 14.
        missing.push_back({chars[i], run.firstChar + i, run.font ? run.font->Face().family : std::string()});
      }
    }
  }
  return missing;
}

}  // namespace platform
