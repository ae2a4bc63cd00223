/*
 * Measures and draws one run of text with a single SDL_ttf font. Measure and Render both go
 * through PrepareShaping, so a run is drawn with the same script and direction it was measured
 * with, whatever run used the font before.
 */
#include "platform/sdl/text/font.hpp"

#include <utility>

#include "platform/sdl/text/text_libraries.hpp"

namespace platform {

void TtfFontDeleter::operator()(TTF_Font* font) const { Text().TTF_CloseFont(font); }

Font::Font(FontFace face, int pixelSize, TtfFontPtr ttf)
    : face_(std::move(face)), pixelSize_(pixelSize), ttf_(std::move(ttf)) {}

int Font::Ascent() const { return Text().TTF_FontAscent(ttf_.get()); }
// SDL_ttf gives the descent as a negative number: -7 becomes 7.
int Font::Descent() const { return -Text().TTF_FontDescent(ttf_.get()); }
int Font::LineSkip() const { return Text().TTF_FontLineSkip(ttf_.get()); }
bool Font::HasGlyph(char32_t c) const { return Text().TTF_GlyphIsProvided32(ttf_.get(), c) != 0; }

void Font::PrepareShaping(Script script, bool rightToLeft) const {
  Text().TTF_SetFontScriptName(ttf_.get(), ScriptCode(script).c_str());
  Text().TTF_SetFontDirection(ttf_.get(), rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
}

Font::Extent Font::Measure(const std::string& utf8, Script script, bool rightToLeft) const {
  if (utf8.empty()) return {};
  PrepareShaping(script, rightToLeft);
  Extent extent;
  if (Text().TTF_SizeUTF8(ttf_.get(), utf8.c_str(), &extent.width, &extent.height) != 0) return {};
  return extent;
}

SurfacePtr Font::Render(const std::string& utf8, Script script, bool rightToLeft, SDL_Color color) const {
  if (utf8.empty()) return nullptr;
  PrepareShaping(script, rightToLeft);
  SurfacePtr rendered(Text().TTF_RenderUTF8_Blended(ttf_.get(), utf8.c_str(), color));
  // The null test must come first, as the format is read through the pointer. A surface in another
  // format is freed once its converted copy exists.
  if (!rendered || rendered->format->format == SDL_PIXELFORMAT_ARGB8888) return rendered;
  return SurfacePtr(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

}  // namespace platform
