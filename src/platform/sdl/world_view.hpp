#pragma once
// The orthographic camera mapped onto a screen of any aspect: the camera's half-height (orthographicSize)
// spans half the screen's height, centred on the camera node's position; x follows with square pixels.

#include "engine/core/math.hpp"

namespace engine {
class Camera;
}

namespace platform {

struct WorldView {
  engine::Vec2 center;         // world point at the middle of the screen
  float pixelsPerUnit = 1.0f;  // screen pixels per world unit
  engine::Vec2 screen;         // pixels
  // The drawing as a whole moved by `offset` (world units) and scaled by `scale` about the screen's middle.
  engine::Vec2 offset{};
  float scale = 1.0f;

  static WorldView Of(const engine::Camera& camera, engine::Vec2 screenPixels);
  // Screen pixels, y down from the top-left.
  engine::Vec2 ToScreen(engine::Vec3 world) const {
    return {screen.x * 0.5f + ((world.x - center.x) * scale + offset.x) * pixelsPerUnit,
            screen.y * 0.5f - ((world.y - center.y) * scale + offset.y) * pixelsPerUnit};
  }
  // Pixels per world unit with the scale applied: the size of a shape on screen.
  float pixels(float worldUnits) const { return worldUnits * scale * pixelsPerUnit; }
};

}  // namespace platform
