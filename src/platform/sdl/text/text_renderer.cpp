#include "platform/sdl/text/text_renderer.hpp"

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

// Lays the coverage of `run` (alpha of a straight-alpha ARGB8888 surface) over `target` at (left, top) with
// the "over" rule. Colour needs no blending: all runs share it, and it is already in every target pixel.
void CompositeCoverage(const SDL_Surface& run, SDL_Surface& target, int left, int top) {
  const int x0 = std::max(0, left);
  const int y0 = std::max(0, top);
  const int x1 = std::min(target.w, left + run.w);
  const int y1 = std::min(target.h, top + run.h);
  for (int y = y0; y < y1; ++y) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(run.pixels) + static_cast<std::ptrdiff_t>(y - top) * run.pitch);
    auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * target.pitch);
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t a = src[x - left] >> 24;
      if (a == 0) continue;
      const std::uint32_t b = dst[x] >> 24;
      const std::uint32_t over = a + (b * (255 - a) + 127) / 255;
      dst[x] = (dst[x] & 0x00FFFFFFu) | (over << 24);
    }
  }
}

}  // namespace

SurfacePtr RenderLayout(const TextLayout& layout) {
  const int width = std::max(1, layout.width);
  const int height = std::max(1, layout.height);
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!target) return nullptr;
  const SDL_Color c = layout.color;
  // Transparent pixels keep the text colour so that filtering a scaled texture does not pull in black edges.
  SDL_FillRect(target.get(), nullptr, SDL_MapRGBA(target->format, c.r, c.g, c.b, 0));
  for (const TextLine& line : layout.lines) {
    for (const TextRun& run : line.runs) {
      if (!run.font) continue;
      SurfacePtr drawn = run.font->Render(run.utf8, run.script, run.rightToLeft, c);
      if (!drawn) continue;
      CompositeCoverage(*drawn, *target, run.x, line.baseline - run.font->Ascent());
    }
  }
  return target;
}

RenderedText RenderText(FontLibrary& fonts, std::string_view utf8, const TextStyle& style) {
  RenderedText result{LayOutText(fonts, utf8, style), nullptr};
  result.surface = RenderLayout(result.layout);
  return result;
}

}  // namespace platform
