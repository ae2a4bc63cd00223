/*
 * Draws into a surface in memory with SDL's software renderer, so no window is needed, and reads
 * single pixels back as colours.
 */
#include "platform/sdl/offscreen_target.hpp"

#include <cstring>

namespace platform {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height, std::string& error) {
  std::unique_ptr<OffscreenTarget> t(new OffscreenTarget());
  t->surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (t->surface_) t->renderer_.reset(SDL_CreateSoftwareRenderer(t->surface_.get()));
  // One check covers both steps: without a surface the renderer was never made.
  if (!t->renderer_) {
    error = std::string("cannot draw offscreen: ") + SDL_GetError();
    return nullptr;
  }
  return t;
}

SDL_Color OffscreenTarget::PixelAt(int x, int y) const {
  const SDL_Surface* s = surface_.get();
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) return {0, 0, 0, 0};
  Uint32 value = 0;
  // The pitch is in bytes: at a pitch of 40, pixel (3, 2) starts at byte 92.
  std::memcpy(&value, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, sizeof value);
  SDL_Color c{};
  SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

}  // namespace platform
