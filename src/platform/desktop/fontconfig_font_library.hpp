#pragma once
// The desktop's faces, found through fontconfig and opened with SDL_ttf on first use. A face is chosen for
// a run by how many of the run's characters it covers (its fontconfig character set), among the families
// preferred for the run's script; a character none of them has goes to the nearest installed face that has
// it.

#include <memory>

#include "platform/sdl/text/font_library.hpp"

namespace platform {

class FontconfigFontLibrary final : public FontLibrary {
 public:
  // Loads the fontconfig configuration; throws std::runtime_error when fontconfig fails or lists no font.
  FontconfigFontLibrary();
  ~FontconfigFontLibrary() override;

  const FontFace* FaceCovering(char32_t c) override;
  const FontFace& DefaultFace() const override;
  bool Covers(const FontFace& face, char32_t c) const override;

 protected:
  const FontFace* FamilyFace(std::string_view family) override;
  std::size_t CountCovered(const FontFace& face, std::u32string_view text) const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
