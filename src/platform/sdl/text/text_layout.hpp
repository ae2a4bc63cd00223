#pragma once
// Lays out a UTF-8 label: script runs, a font per run, wrapping, bidirectional order and line metrics.
// Measuring is laying out without drawing; text_renderer.hpp draws a layout.

#include "platform/sdl/text/font.hpp"
#include "platform/sdl/text/font_library.hpp"
#include "platform/sdl/text/script.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Start and End follow the text's direction (Start is the right edge for Arabic).
enum class TextAlign { Start, End, Left, Center, Right };

struct TextStyle {
  int pixelSize = 24;                   // pixels per em
  SDL_Color color{255, 255, 255, 255};  // used when rendering
  int maxWidth = 0;                     // wrap lines to this many pixels; 0 or less: never wrap
  TextAlign align = TextAlign::Start;   // of lines within the layout's width
  std::string language;                 // BCP 47 ("zh-TW", "ja"): picks the Han design; empty: guessed
};

// Characters drawn with one font in one script and direction.
struct TextRun {
  std::string utf8;           // logical order
  std::size_t firstChar = 0;  // index of the run's first code point in the cleaned text
  Script script = kScriptCommon;
  bool rightToLeft = false;
  std::shared_ptr<Font> font;  // nullptr when the face could not be opened; such a run is not drawn
  int x = 0;                   // left edge within the layout
  int width = 0;
  int height = 0;  // as drawn; the line grows below the baseline to hold it
};

struct TextLine {
  std::vector<TextRun> runs;  // visual order, left to right
  int x = 0;                  // left edge within the layout, after alignment
  int top = 0;
  int baseline = 0;  // from the layout's top
  int width = 0;
  int ascent = 0;
  int descent = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;  // at least one, also for an empty text
  int width = 0;                // of the widest line; the surface is this wide (at least 1 pixel)
  int height = 0;
  int baseline = 0;          // of the first line, from the top
  bool rightToLeft = false;  // direction of the text, from its first strong character
  bool brokeWord = false;    // a word wider than the line was cut between its clusters
  SDL_Color color{255, 255, 255, 255};
};

// Never fails: bad UTF-8 bytes become U+FFFD, control characters other than line feed are dropped (tab and
// carriage-return-line-feed count as space and line feed), and an empty text gives one empty line.
TextLayout LayOutText(FontLibrary& fonts, std::string_view utf8, const TextStyle& style);

}  // namespace platform
