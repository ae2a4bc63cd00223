#pragma once
// Finds faces through fontconfig and opens them with SDL_ttf on first use. A face is chosen for a run by how
// many of the run's characters it covers (its fontconfig character set), among the families preferred for the
// run's script; a character none of them has goes to the nearest installed face that has it.
// Needs TTF_Init() before Open(); one library per thread, fonts shared by the layouts that hold them.

#include "platform/sdl/text/font.hpp"
#include "platform/sdl/text/script.hpp"

#include <memory>
#include <string_view>

namespace platform {

class FontLibrary {
 public:
  // Loads the fontconfig configuration; throws std::runtime_error when fontconfig fails or lists no font.
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The face to draw `text` (characters of one run) of `script` with: the preferred family covering most of
  // it, ties going to the earlier family. Falls back to a face covering the first character, then
  // DefaultFace().
  const FontFace& FaceForRun(Script script, std::u32string_view text, std::string_view language);
  // The installed face nearest to the default family that has a glyph for `c`; nullptr when none has.
  const FontFace* FaceCovering(char32_t c);
  // "Noto Sans", or fontconfig's best sans-serif face when it is missing; used for empty lines too.
  const FontFace& DefaultFace() const;
  // Whether fontconfig says `face` (one returned by this library) has a glyph for `c`.
  bool Covers(const FontFace& face, char32_t c) const;

  // The face opened at `pixelSize` (pixels per em), cached by (file, index, size); nullptr when SDL_ttf
  // cannot open it (the error is in SDL_GetError()).
  std::shared_ptr<Font> Open(const FontFace& face, int pixelSize);
  // Closes every cached font that no layout holds any more; returns how many were closed.
  std::size_t Release();
  std::size_t OpenFontCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
