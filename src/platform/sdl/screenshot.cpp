/*
 * Copies a renderer's output into a new surface, which SavePng hands to the image library. Failure
 * to read, to open the library or to write each gives its own text.
 */
#include "platform/sdl/screenshot.hpp"

#include "platform/sdl/image_library.hpp"

namespace platform {

SurfacePtr ReadPixels(SDL_Renderer* renderer) {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return nullptr;
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return nullptr;
  // The format must match the surface's, and the pitch tells SDL how far apart its rows lie.
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0) {
    return nullptr;
  }
  return surface;
}

std::string SavePng(SDL_Renderer* renderer, const std::filesystem::path& file) {
  SurfacePtr pixels = ReadPixels(renderer);
  if (!pixels) return std::string("cannot read the picture back: ") + SDL_GetError();
  std::string missing;
  const std::optional<ImageLibrary> images = ImageLibrary::Open(missing);
  // A failed open is explained by `missing`, not by SDL's error.
  if (!images) return "cannot write " + file.string() + ": " + missing;
  if (images->SavePNG(pixels.get(), file.string().c_str()) != 0) {
    return "cannot write " + file.string() + ": " + SDL_GetError();
  }
  return {};
}

}  // namespace platform
