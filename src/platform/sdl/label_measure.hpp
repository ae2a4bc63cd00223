#pragma once
// Measures where labels' texts go without drawing them, for a run with no renderer (the headless state
// file's "textRect"). Lays them out with the fonts a window draws with, set up at the first label.

#include <memory>
#include <optional>
#include <string>

#include "engine/ui/box_growth.hpp"
#include "engine/ui/ui.hpp"
#include "platform/sdl/text/font_library.hpp"
#include "platform/sdl/text/label_fit.hpp"
#include "platform/sdl/text/text_layout.hpp"

namespace engine {
class Log;
}

namespace platform {

class TtfLibrary;

class LabelMeasure {
 public:
  // `makeFonts` makes the font library at the first label.
  LabelMeasure(engine::Log& log, FontLibraryMaker makeFonts);
  ~LabelMeasure();
  LabelMeasure(const LabelMeasure&) = delete;
  LabelMeasure& operator=(const LabelMeasure&) = delete;

  // The box of the label's laid-out text, as the UI pass draws it (see SetLabelText); nullopt for an
  // empty text, and for every label once the fonts could not be set up (logged once).
  std::optional<engine::Rect> TextBox(const engine::Label& label, const engine::ScreenPlacement& at,
                                      const std::string& language);
  // Gives the texts under `root` that their boxes cannot hold the room they need (engine::BoxGrowth), as
  // the UI pass does before it draws: a run with no renderer then reports and presses the grown layout.
  // Nothing grows once the fonts could not be set up.
  void GrowBoxes(engine::Node& root, engine::Vec2 screen, const std::string& language);

 private:
  FontLibrary* Fonts();
  MeasuredText Measure(const engine::Label& label, const TextStyle& style);

  engine::Log& log_;
  FontLibraryMaker makeFonts_;
  std::unique_ptr<TtfLibrary> ttf_;
  std::unique_ptr<FontLibrary> fonts_;
  bool failed_ = false;
  engine::BoxGrowth growth_;
};

}  // namespace platform
