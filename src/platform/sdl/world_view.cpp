/*
 * Takes a camera's centre and pixels per unit for one screen size; offset and scale keep their
 * neutral defaults.
 */
#include "platform/sdl/world_view.hpp"

#include "engine/core/node.hpp"
#include "engine/core/sprite.hpp"

namespace platform {

WorldView WorldView::Of(const engine::Camera& camera, engine::Vec2 screenPixels) {
  WorldView v;
  v.center = camera.node().position().xy();
  v.screen = screenPixels;
  v.pixelsPerUnit = camera.PixelsPerUnit(screenPixels);
  return v;
}

}  // namespace platform
