#pragma once
// Measures where labels' texts go without drawing them, for a run with no renderer (the headless state
// file's "textRect"). Lays them out with the fonts a window draws with, set up at the first label.

#include <memory>
#include <optional>
#include <string>

#include "engine/ui/ui.hpp"
#include "platform/sdl/text/font_library.hpp"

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

 private:
  FontLibrary* Fonts();

  engine::Log& log_;
  FontLibraryMaker makeFonts_;
  std::unique_ptr<TtfLibrary> ttf_;
  std::unique_ptr<FontLibrary> fonts_;
  bool failed_ = false;
};

}  // namespace platform
