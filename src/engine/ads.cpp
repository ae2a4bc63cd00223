/*
 * Picks a banner height by the screen's height, measured in units of 1/360 of its width, and
 * returns it in pixels.
 */
#include "engine/ads.hpp"

namespace engine {

float SmartBannerHeightPixels(Vec2 screenPixels) {
  if (screenPixels.x <= 0.0f || screenPixels.y <= 0.0f) return 0.0f;
  constexpr float kPhoneWidthUnits = 360.0f;
  const float density = screenPixels.x / kPhoneWidthUnits;
  // At 1080x1920 the density is 3 and the screen 640 units tall: 50 units, 150 pixels.
  const float heightUnits = screenPixels.y / density;
  float bannerUnits = 90.0f;
  if (heightUnits <= 400.0f) {
    bannerUnits = 32.0f;
  } else if (heightUnits <= 720.0f) {
    bannerUnits = 50.0f;
  }
  return bannerUnits * density;
}

}  // namespace engine
