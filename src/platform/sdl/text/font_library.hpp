#pragma once
// The faces text is drawn with: which face draws a run of one script, which face has a character no
// preferred face has, and the faces opened at a pixel size. Each build has its own library (fontconfig's
// faces on a desktop, platform/desktop; the page's bundled set in a browser, platform/web) and the wiring
// picks it; the layout code here sees only this interface. Needs TTF_Init() before Open(); one library per
// thread, fonts shared by the layouts that hold them.

#include <memory>
#include <string_view>

#include "platform/sdl/text/font.hpp"
#include "platform/sdl/text/open_fonts.hpp"
#include "platform/sdl/text/script.hpp"

namespace platform {

class FontLibrary {
 public:
  virtual ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The face to draw `text` (characters of one run) of `script` with: the preferred family covering most of
  // it, ties going to the earlier family. Falls back to a face covering the first character, then
  // DefaultFace().
  const FontFace& FaceForRun(Script script, std::u32string_view text, std::string_view language);
  // The installed face nearest to the default family that has a glyph for `c`; nullptr when none has.
  virtual const FontFace* FaceCovering(char32_t c) = 0;
  // "Noto Sans", or the nearest installed sans-serif face when it is missing; used for empty lines too.
  virtual const FontFace& DefaultFace() const = 0;
  // Whether `face` (one returned by this library) has a glyph for `c`.
  virtual bool Covers(const FontFace& face, char32_t c) const = 0;

  // The face opened at `pixelSize` (pixels per em), cached by (file, index, size); nullptr when SDL_ttf
  // cannot open it (the error is in SDL_GetError()).
  std::shared_ptr<Font> Open(const FontFace& face, int pixelSize);
  // Closes every cached font that no layout holds any more; returns how many were closed.
  std::size_t Release();
  std::size_t OpenFontCount() const;

 protected:
  FontLibrary() = default;
  // The upright regular face of exactly this family; nullptr when it is not installed.
  virtual const FontFace* FamilyFace(std::string_view family) = 0;
  // How many characters of `text` `face` has glyphs for; a library that can count faster than one
  // Covers call per character overrides it.
  virtual std::size_t CountCovered(const FontFace& face, std::u32string_view text) const;

 private:
  OpenFonts open_;
};

// Makes the library of the build the wiring picked; throws std::runtime_error when there are no fonts.
using FontLibraryMaker = std::unique_ptr<FontLibrary> (*)();

}  // namespace platform
