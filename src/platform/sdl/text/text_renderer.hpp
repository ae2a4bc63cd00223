#pragma once
// Draws a TextLayout into one surface, each run with its own font, script and direction.

#include "platform/sdl/text/sdl_text_handles.hpp"
#include "platform/sdl/text/text_layout.hpp"

namespace platform {

// An ARGB8888 surface of layout.width x layout.height (at least 1 x 1) with straight, not premultiplied,
// alpha: every pixel has the layout's colour and the glyph coverage in alpha, ready for SDL_BLENDMODE_BLEND.
// nullptr only when SDL cannot allocate the surface.
SurfacePtr RenderLayout(const TextLayout& layout);

struct RenderedText {
  TextLayout layout;
  SurfacePtr surface;
};

// Lays out and draws in one go; for labels that need no measuring first.
RenderedText RenderText(FontLibrary& fonts, std::string_view utf8, const TextStyle& style);

}  // namespace platform
