#pragma once
// The font library of the browser build: no fontconfig there, so the faces are the fixed set packed with
// the page under /fonts (tools/web/pack-fonts.sh puts them there), and what a face covers is asked of the
// face itself through SDL_ttf.

#include <memory>

#include "platform/sdl/text/font_library.hpp"

namespace platform {

class BundledFontLibrary final : public FontLibrary {
 public:
  // Throws std::runtime_error when the default family's face is not among the packed ones.
  BundledFontLibrary();
  ~BundledFontLibrary() override;

  const FontFace* FaceCovering(char32_t c) override;
  const FontFace& DefaultFace() const override;
  bool Covers(const FontFace& face, char32_t c) const override;

 protected:
  const FontFace* FamilyFace(std::string_view family) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
