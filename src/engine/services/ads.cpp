#include "engine/services/ads.hpp"

#include <algorithm>

namespace engine {

float SmartBannerHeightPixels(Vec2 screenPixels) {
  if (screenPixels.x <= 0.0f || screenPixels.y <= 0.0f) return 0.0f;
  constexpr float kPhoneWidthUnits = 360.0f;
  // A phone's narrow side is about 360 units wide, whichever way it is held.
  const float density = std::min(screenPixels.x, screenPixels.y) / kPhoneWidthUnits;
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
