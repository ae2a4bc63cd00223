#pragma once
// Where a label's text goes on the screen: the style it is laid out with (a label that does not wrap is set
// smaller when its text is wider than its box) and the box of the laid-out text within the label's own. The
// UI pass draws by it and the state file's "textRect" reports it, so the two always agree.

#include <cmath>
#include <optional>
#include <string>

#include "engine/ui/ui.hpp"
#include "platform/sdl/text/text_layout.hpp"

namespace engine {
class World;
}

namespace platform {

// A label that does not wrap is drawn smaller when its text is wider than its box (a long word of some
// language): the pixel size that makes `textWidth` (drawn at `pixelSize`) fit `boxWidth`, never below 1.
int FitPixelSize(int pixelSize, int textWidth, float boxWidth);

// The BCP 47 tag that picks the Han design of the world's current language; empty for the others, whose
// script the text backend tells by itself.
std::string LabelLanguage(const engine::World& world);

struct LabelText {
  TextStyle style;   // as laid out
  engine::Rect box;  // the laid-out text: screen pixels, y down, at whole pixels
};

// Sets `label` placed `at`: `measure(style)` lays its text out with that style and returns the size of
// the result as an SDL_Point {width, height}. Nullopt for an empty text or one too small to draw.
template <class Measure>
std::optional<LabelText> SetLabelText(const engine::Label& label, const engine::ScreenPlacement& at,
                                      const std::string& language, Measure&& measure) {
  if (label.text.empty()) return std::nullopt;
  LabelText set;
  set.style.pixelSize = static_cast<int>(std::lround(label.fontSize * at.scale));
  if (set.style.pixelSize < 1) return std::nullopt;
  set.style.maxWidth = label.wrap ? static_cast<int>(std::floor(at.rect.w)) : 0;
  set.style.align = label.alignment == engine::TextAlign::Left    ? TextAlign::Left
                    : label.alignment == engine::TextAlign::Right ? TextAlign::Right
                                                                  : TextAlign::Center;
  set.style.language = language;
  SDL_Point size = measure(set.style);
  if (!label.wrap && static_cast<float>(size.x) > at.rect.w + 1.0f) {
    set.style.pixelSize = FitPixelSize(set.style.pixelSize, size.x, at.rect.w);
    size = measure(set.style);
  }
  const float w = static_cast<float>(size.x);
  const float h = static_cast<float>(size.y);
  float x = at.rect.x + (at.rect.w - w) * 0.5f;
  if (label.alignment == engine::TextAlign::Left) x = at.rect.x;
  if (label.alignment == engine::TextAlign::Right) x = at.rect.x + at.rect.w - w;
  // Whole pixels keep the glyphs sharp.
  set.box = {std::round(x), std::round(at.rect.y + (at.rect.h - h) * 0.5f), w, h};
  return set;
}

}  // namespace platform
