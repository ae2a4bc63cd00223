#pragma once
// SDL_image's functions, reached through a table, as SDL_mixer's are (mixer_library.hpp): on a desktop the
// library and its decoders (TIFF, WebP, JPEG, ...) are opened when pictures are first read or written, on a
// worker thread at start-up, instead of being mapped and relocated before main(). The browser's build
// links it.

#include <SDL2/SDL_image.h>

#include <optional>
#include <string>

namespace platform {

struct ImageLibrary {
  decltype(&IMG_Load) Load;
  decltype(&IMG_SavePNG) SavePNG;

  // Opens the library (again: the loader counts, and it is never closed) and looks its functions up;
  // empty with `error` set when it is not installed or lacks a function.
  static std::optional<ImageLibrary> Open(std::string& error);
};

}  // namespace platform
