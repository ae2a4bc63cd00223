/*
 * Turns picture names into renderer textures and remembers the outcome under the name, failures
 * included. Get takes a surface waiting in decoded_, or else loads one from the resolved path,
 * uploads it and stores the entry. Each fetch stamps its entry with frame_, and ReleaseUnused
 * compares the stamps with frame_, so it belongs after the fetches of a frame, not straight after
 * BeginFrame.
 */
#include "platform/sdl/texture_cache.hpp"

#include <cstring>

#include "engine/core/asset_path.hpp"
#include "engine/core/log.hpp"

namespace platform {

namespace {

bool FullyOpaque(SDL_Surface* surface) {
  if (surface->format->Amask == 0) return true;
  // A surface that cannot be locked counts as not opaque: that costs only blending, while a wrong
  // true would lose its transparency.
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  bool opaque = true;
  const int bpp = surface->format->BytesPerPixel;
  for (int y = 0; y < surface->h && opaque; ++y) {
    const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      Uint32 value = 0;
      // Copied bytewise because a pixel of fewer than four bytes need not be aligned for a 32-bit
      // read.
      std::memcpy(&value, row + x * bpp, static_cast<std::size_t>(bpp));
      if ((value & surface->format->Amask) != surface->format->Amask) {
        opaque = false;
        break;
      }
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return opaque;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path assetsDir, engine::Log& log)
    : renderer_(renderer), assetsDir_(std::move(assetsDir)), log_(log) {}

const TextureCache::Picture& TextureCache::Get(const std::string& name) {
  auto it = entries_.find(name);
  if (it == entries_.end()) {
    Entry e;
    std::string refused;
    const auto path = engine::ResolveAssetPath(assetsDir_, name, refused);
    SurfacePtr surface;
    if (auto ready = decoded_.find(name); ready != decoded_.end()) {
      surface = std::move(ready->second);
      decoded_.erase(ready);
    } else if (path) {
      // Once imagesError_ holds a message, opening is not tried again for later pictures.
      if (!images_ && imagesError_.empty()) images_ = ImageLibrary::Open(imagesError_);
      if (images_) surface.reset(images_->Load(path->c_str()));
    }
    if (surface) {
      e.owned.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
      e.picture = {e.owned.get(), surface->w, surface->h, FullyOpaque(surface.get())};
    }
    if (!e.owned) {
      const std::string why = images_ || imagesError_.empty() ? SDL_GetError() : imagesError_;
      log_.WriteError(path ? "cannot load the picture " + path->string() + ": " + why : refused);
    } else {
      SDL_SetTextureBlendMode(e.owned.get(), SDL_BLENDMODE_BLEND);
      // Pictures are drawn scaled and turned: nearest sampling would leave jagged rims.
      SDL_SetTextureScaleMode(e.owned.get(), SDL_ScaleModeLinear);
    }
    // Moving the entry leaves the texture where it is, so picture.texture stays valid; map nodes
    // do not move, so the returned reference lasts until ReleaseUnused erases the entry.
    it = entries_.emplace(name, std::move(e)).first;
  }
  it->second.lastUsed = frame_;
  return it->second.picture;
}

void TextureCache::AdoptDecoded(std::map<std::string, SurfacePtr, std::less<>> pictures) {
  decoded_ = std::move(pictures);
}

std::size_t TextureCache::ReleaseUnused() {
  decoded_.clear();
  std::size_t released = 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A failed load stays as a marker so the error is not logged at every frame.
    if (it->second.lastUsed < frame_ && it->second.owned) {
      it = entries_.erase(it);
      ++released;
    } else {
      ++it;
    }
  }
  return released;
}

}  // namespace platform
