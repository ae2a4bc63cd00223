/*
 * Works out where a label's text would go without a renderer, by running the sizing code of
 * label_box.hpp with a measure that only lays the text out. TextBox and GrowBoxes both go through
 * Fonts, which starts SDL_ttf before it makes the fonts, does so at the first request and
 * remembers the outcome, good or bad.
 */
#include "platform/sdl/label_measure.hpp"

#include <algorithm>
#include <stdexcept>

#include <SDL2/SDL.h>

#include "engine/core/log.hpp"
#include "platform/sdl/label_box.hpp"
#include "platform/sdl/sdl_init.hpp"
#include "platform/sdl/text/font_library.hpp"
#include "platform/sdl/text/text_layout.hpp"

namespace platform {

LabelMeasure::LabelMeasure(engine::Log& log, FontLibraryMaker makeFonts) : log_(log), makeFonts_(makeFonts) {}

// The fonts go before SDL_ttf.
LabelMeasure::~LabelMeasure() {
  fonts_.reset();
  ttf_.reset();
}

FontLibrary* LabelMeasure::Fonts() {
  // A failure is final: failed_ stops a second attempt, so the error is logged once and later
  // calls return null at once.
  if (fonts_ || failed_) return fonts_.get();
  ttf_ = std::make_unique<TtfLibrary>();
  if (!ttf_->ok()) {
    log_.WriteError(std::string("SDL_ttf cannot start, no text is measured: ") + SDL_GetError());
    failed_ = true;
    return nullptr;
  }
  try {
    if (makeFonts_ != nullptr) fonts_ = makeFonts_();
    if (!fonts_) failed_ = true;
  } catch (const std::runtime_error& e) {
    log_.WriteError(std::string("no fonts, no text is measured: ") + e.what());
    failed_ = true;
  }
  return fonts_.get();
}

// Dereferences fonts_ unchecked, so it may run only after Fonts has returned non-null.
MeasuredText LabelMeasure::Measure(const engine::Label& label, const TextStyle& style) {
  // As drawn: the drawing of a layout is at least one pixel each way.
  const TextLayout layout = LayOutText(*fonts_, label.text, style);
  return MeasuredText{std::max(1, layout.width), std::max(1, layout.height), layout.brokeWord};
}

std::optional<engine::Rect> LabelMeasure::TextBox(const engine::Label& label,
                                                  const engine::ScreenPlacement& at,
                                                  const std::string& language) {
  // The empty text is tested first, so that it does not start SDL_ttf.
  if (label.text.empty() || Fonts() == nullptr) return std::nullopt;
  const auto set =
      SetLabelText(label, at, language, [&](const TextStyle& style) { return Measure(label, style); });
  if (!set) return std::nullopt;
  return set->box;
}

void LabelMeasure::GrowBoxes(engine::Node& root, engine::Vec2 screen, const std::string& language) {
  if (Fonts() == nullptr) return;
  growth_.Grow(root, screen, [&](const engine::Label& label, const engine::ScreenPlacement& at) {
    return TextHeightBeyondBox(label, at, language,
                               [&](const TextStyle& style) { return Measure(label, style); });
  });
}

}  // namespace platform
