/*
 * Picks a run's face by counting the glyphs each preferred family has for it, and leaves opening,
 * caching and releasing sized fonts to open_.
 */
#include "platform/sdl/text/font_library.hpp"

#include "platform/sdl/text/char_class.hpp"
#include "platform/sdl/text/script_families.hpp"

namespace platform {

FontLibrary::~FontLibrary() = default;

const FontFace& FontLibrary::FaceForRun(Script script, std::u32string_view text, std::string_view language) {
  const FontFace* best = nullptr;
  std::size_t bestCovered = 0;
  for (std::string_view family : PreferredFamilies(script, language)) {
    const FontFace* face = FamilyFace(family);
    if (face == nullptr) continue;
    const std::size_t covered = CountCovered(*face, text);
    // The null test keeps the first installed family even at zero coverage, so the last return can
    // still prefer it to DefaultFace().
    if (best == nullptr || covered > bestCovered) {
      best = face;
      bestCovered = covered;
    }
    // Empty text stops at the first installed family, with 0 of 0 covered.
    if (covered == text.size()) break;
  }
  if (best != nullptr && bestCovered > 0) return *best;
  for (char32_t c : text) {
    if (IsDefaultIgnorable(c) || IsBreakingSpace(c)) continue;
    if (const FontFace* face = FaceCovering(c)) return *face;
    // Only the first character that is neither ignorable nor a space is looked up; when no face
    // has it, later ones are not tried.
    break;
  }
  return best ? *best : DefaultFace();
}

std::size_t FontLibrary::CountCovered(const FontFace& face, std::u32string_view text) const {
  std::size_t covered = 0;
  for (char32_t c : text) covered += Covers(face, c) ? 1 : 0;
  return covered;
}

std::shared_ptr<Font> FontLibrary::Open(const FontFace& face, int pixelSize) {
  return open_.Open(face, pixelSize);
}

std::size_t FontLibrary::Release() { return open_.Release(); }

std::size_t FontLibrary::OpenFontCount() const { return open_.size(); }

}  // namespace platform
