#include "platform/sdl/world_view.hpp"

#include "engine/core/node.hpp"
#include "engine/core/sprite.hpp"

namespace platform {

WorldView WorldView::Of(const engine::Camera& camera, engine::Vec2 screenPixels) {
  WorldView v;
  v.center = camera.node().position().xy();
  v.screen = screenPixels;
  const float halfHeight = camera.orthographicSize > 0.0f ? camera.orthographicSize : 1.0f;
  v.pixelsPerUnit = screenPixels.y / (2.0f * halfHeight);
  return v;
}

}  // namespace platform
