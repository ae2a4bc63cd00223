#pragma once
// One opened face at one pixel size, and the only place that talks to SDL_ttf. SDL_ttf keeps the shaping
// script and direction on the font, so every call sets them first; fonts are shared between runs of one
// thread.

#include "platform/sdl/text/script.hpp"
#include "platform/sdl/text/sdl_text_handles.hpp"

#include <string>

namespace platform {

// A face as fontconfig lists it: a .ttc file holds several faces, told apart by `index`.
struct FontFace {
  std::string family;
  std::string file;
  int index = 0;
};

class Font {
 public:
  Font(FontFace face, int pixelSize, TtfFontPtr ttf);

  const FontFace& Face() const { return face_; }
  int PixelSize() const { return pixelSize_; }
  int Ascent() const;   // pixels above the baseline
  int Descent() const;  // pixels below the baseline, positive
  int LineSkip() const;
  bool HasGlyph(char32_t c) const;

  struct Extent {
    int width = 0;
    int height = 0;  // the font's height, or more when stacked marks reach beyond it
  };
  // Size of `utf8` shaped as one run of `script` in the given direction, as Render() will draw it.
  Extent Measure(const std::string& utf8, Script script, bool rightToLeft) const;
  // The shaped run as an ARGB8888 surface with straight alpha (every pixel carries `color`, coverage in
  // alpha), its baseline Ascent() below the top; nullptr for an empty run or when SDL_ttf fails. (SDL_ttf
  // adds room at the top for marks stacked above the ascent, which then sit that much too low; no text of the
  // game reaches so high, and room it adds below the descent is kept by the layout.)
  SurfacePtr Render(const std::string& utf8, Script script, bool rightToLeft, SDL_Color color) const;

 private:
  void PrepareShaping(Script script, bool rightToLeft) const;

  FontFace face_;
  int pixelSize_;
  TtfFontPtr ttf_;
};

}  // namespace platform
