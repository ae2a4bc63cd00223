#pragma once
// The orthographic camera mapped onto a screen of any aspect: the camera's half-height (orthographicSize)
// spans half the screen's height, centred on the camera node's position; x follows with square pixels.

#include "engine/math.hpp"

namespace engine {
class Camera;
}

namespace platform {

struct WorldView {
  engine::Vec2 center;         // world point at the middle of the screen
  float pixelsPerUnit = 1.0f;  // screen pixels per world unit
  engine::Vec2 screen;         // pixels

  static WorldView Of(const engine::Camera& camera, engine::Vec2 screenPixels);
  // Screen pixels, y down from the top-left.
  engine::Vec2 ToScreen(engine::Vec3 world) const {
    return {screen.x * 0.5f + (world.x - center.x) * pixelsPerUnit,
            screen.y * 0.5f - (world.y - center.y) * pixelsPerUnit};
  }
};

}  // namespace platform
