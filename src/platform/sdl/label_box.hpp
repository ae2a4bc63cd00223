#pragma once
// Where a label's text goes on the screen: the style it is laid out with (a text too large for its box is
// set smaller, down to the label's floor) and the box of the laid-out text within the label's own. The
// UI pass draws by it and the state file's "textRect" reports it, so the two always agree.

#include <cmath>
#include <optional>
#include <string>

#include "engine/ui/ui.hpp"
#include "platform/sdl/text/label_fit.hpp"
#include "platform/sdl/text/text_layout.hpp"

namespace engine {
class World;
}

namespace platform {

// The BCP 47 tag that picks the Han design of the world's current language; empty for the others, whose
// script the text backend tells by itself.
std::string LabelLanguage(const engine::World& world);

struct LabelText {
  TextStyle style;   // as laid out
  engine::Rect box;  // the laid-out text: screen pixels, y down, at whole pixels
};

// Left and right trade places in a mirrored (right-to-left) layout.
inline engine::TextAlign PlacedAlignment(engine::TextAlign a, bool mirrored) {
  if (!mirrored || a == engine::TextAlign::Center) return a;
  return a == engine::TextAlign::Left ? engine::TextAlign::Right : engine::TextAlign::Left;
}

// Sets `label` placed `at`: `measure(style)` lays its text out with that style and returns a MeasuredText
// (width, height, whether a word was cut). A text too large for its box is set smaller, down to the
// label's floor (see FitLabelSize). Nullopt for an empty text or one too small to draw.
template <class Measure>
std::optional<LabelText> SetLabelText(const engine::Label& label, const engine::ScreenPlacement& at,
                                      const std::string& language, Measure&& measure) {
  if (label.text.empty()) return std::nullopt;
  LabelText set;
  set.style.pixelSize = static_cast<int>(std::lround(label.fontSize * at.scale));
  if (set.style.pixelSize < 1) return std::nullopt;
  set.style.maxWidth = label.wrap ? static_cast<int>(std::floor(at.rect.w)) : 0;
  const engine::TextAlign alignment = PlacedAlignment(label.alignment, at.mirrored);
  set.style.align = alignment == engine::TextAlign::Left    ? TextAlign::Left
                    : alignment == engine::TextAlign::Right ? TextAlign::Right
                                                            : TextAlign::Center;
  set.style.language = language;
  const int floor =
      std::min(set.style.pixelSize, static_cast<int>(std::lround(label.minFontSize * at.scale)));
  MeasuredText size;
  set.style.pixelSize =
      FitLabelSize(set.style.pixelSize, floor, at.rect.w, at.rect.h, label.wrap, [&](int px) {
        TextStyle tried = set.style;
        tried.pixelSize = px;
        return measure(tried);
      });
  size = measure(set.style);
  const float w = static_cast<float>(size.width);
  const float h = static_cast<float>(size.height);
  float x = at.rect.x + (at.rect.w - w) * 0.5f;
  if (alignment == engine::TextAlign::Left) x = at.rect.x;
  if (alignment == engine::TextAlign::Right) x = at.rect.x + at.rect.w - w;
  // Whole pixels keep the glyphs sharp.
  set.box = {std::round(x), std::round(at.rect.y + (at.rect.h - h) * 0.5f), w, h};
  return set;
}

// The height in pixels of the label's text as SetLabelText lays it out, when that is taller than its box
// (the text is then at its floor and cannot shrink further); 0 when it fits. What engine::BoxGrowth asks
// to give such a text the room it needs.
template <class Measure>
float TextHeightBeyondBox(const engine::Label& label, const engine::ScreenPlacement& at,
                          const std::string& language, Measure&& measure) {
  const auto set = SetLabelText(label, at, language, measure);
  // As a fitting size does, a text may stand a pixel over its box.
  if (!set || set->box.h <= at.rect.h + 1.0f) return 0.0f;
  return set->box.h;
}

}  // namespace platform
