#pragma once
// Owning handles for the SDL and SDL_ttf objects of the text backend.

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <memory>

namespace platform {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct TtfFontDeleter {
  void operator()(TTF_Font* font) const;  // in font.cpp: SDL_ttf is reached through its table
};
using TtfFontPtr = std::unique_ptr<TTF_Font, TtfFontDeleter>;

}  // namespace platform
