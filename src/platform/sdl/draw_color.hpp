#pragma once
// Engine colours (0..1 floats) as SDL's 8-bit channels.

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/math.hpp"

namespace platform {

inline Uint8 ToByte(float channel) {
  return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

inline SDL_Color ToSdlColor(const engine::Color& c, float alphaFactor = 1.0f) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a * alphaFactor)};
}

// Tints `texture` by `c` (multiplied into every pixel) with `c.a * alphaFactor` as its opacity.
inline void TintTexture(SDL_Texture* texture, const engine::Color& c, float alphaFactor = 1.0f) {
  const SDL_Color s = ToSdlColor(c, alphaFactor);
  SDL_SetTextureColorMod(texture, s.r, s.g, s.b);
  SDL_SetTextureAlphaMod(texture, s.a);
}

}  // namespace platform
