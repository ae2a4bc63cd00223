/*
 * Computes a sprite's world-space box and maps world points to screen pixels for a camera. A
 * camera waking in a world with no main camera takes that role, and gives it up when destroyed.
 */
#include "engine/core/sprite.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"

namespace engine {

Bounds SpriteRenderer::bounds() const {
  const Node& n = node();
  const Vec3 corners[4] = {
      {-pivot.x * size.x, -pivot.y * size.y, 0.0f},
      {(1.0f - pivot.x) * size.x, -pivot.y * size.y, 0.0f},
      {-pivot.x * size.x, (1.0f - pivot.y) * size.y, 0.0f},
      {(1.0f - pivot.x) * size.x, (1.0f - pivot.y) * size.y, 0.0f},
  };
  Vec3 lo = n.TransformPoint(corners[0]);
  Vec3 hi = lo;
  // Under rotation any corner can be the extreme one, so all four are compared.
  for (const Vec3& c : corners) {
    const Vec3 w = n.TransformPoint(c);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
  }
  return {(lo + hi) * 0.5f, hi - lo};
}

float Camera::PixelsPerUnit(Vec2 screenPixels) const {
  // A size of zero or less counts as 1, which avoids dividing by zero; size 5 on 600 pixels gives
  // 60 per unit.
  const float halfHeight = orthographicSize > 0.0f ? orthographicSize : 1.0f;
  return screenPixels.y / (2.0f * halfHeight);
}

Vec2 Camera::WorldToScreen(Vec3 world, Vec2 screenPixels) const {
  const float ppu = PixelsPerUnit(screenPixels);
  const Vec3 c = node().position();
  // The camera's position lands mid-screen, and y is subtracted because screen y grows downward.
  return {screenPixels.x * 0.5f + (world.x - c.x) * ppu, screenPixels.y * 0.5f - (world.y - c.y) * ppu};
}

void Camera::Awake() {
  if (world().mainCamera() == nullptr) world().SetMainCamera(this);
}

void Camera::OnDestroy() {
  if (world().mainCamera() == this) world().SetMainCamera(nullptr);
}

}  // namespace engine
