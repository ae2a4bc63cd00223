#include "game/solver/board_geometry.hpp"

namespace Vessik::Duovex {

BoardGeometry BoardGeometry::FromScene(const BoardSceneNumbers& scene) {
  BoardGeometry g;
  const float height = 2.0f * scene.cameraHalfHeight;
  g.centerTop = height / 4.5f;
  g.centerBottom = -g.centerTop;
  // The attach distance is read as the y extent of the body sprite's world bounds (pivot at its middle),
  // which need not be exactly the sprite's size once the circle's centre is added and taken away again.
  const float half = 0.5f * scene.attachDistance;
  const float r = (g.centerTop + (1.0f - 0.5f) * scene.attachDistance) - (g.centerTop + -half);
  g.attachTop = g.centerTop - r;
  g.attachBottom = -(g.centerTop - r);
  // The dot is measured at the origin, where its bounds are exact.
  const float sizeDot = (1.0f - 0.5f) * scene.dotSize - (-0.5f * scene.dotSize);
  g.slotTop = sizeDot * 0.6f;
  g.slotBottom = sizeDot * -0.6f;
  g.speed = scene.speed;
  g.colliderRadius = scene.dotColliderRadius;
  g.directionTop = (scene.Level & 1) != 0 ? 1.0f : -1.0f;
  g.directionBottom = (scene.Level % 3 == 0) ? -g.directionTop : g.directionTop;
  return g;
}

}  // namespace Vessik::Duovex
