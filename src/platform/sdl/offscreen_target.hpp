#pragma once
// A software renderer drawing into memory: pictures without a display, a window or a video driver.

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "platform/sdl/sdl_handles.hpp"

namespace platform {

class OffscreenTarget {
 public:
  // Returns null with `error` set when SDL cannot allocate the surface or the renderer.
  static std::unique_ptr<OffscreenTarget> Create(int width, int height, std::string& error);

  SDL_Renderer* renderer() const { return renderer_.get(); }
  // The drawn pixels (ARGB8888), valid until the next drawing call.
  SDL_Surface* surface() const { return surface_.get(); }
  // Reads one pixel; out of range gives transparent black.
  SDL_Color PixelAt(int x, int y) const;

 private:
  OffscreenTarget() = default;
  SurfacePtr surface_;  // declared first: the renderer draws into it and must go first
  RendererPtr renderer_;
};

}  // namespace platform
