#pragma once
// Where the board puts its circles, attach points and queue slots, and how fast a shot dot flies: the numbers
// the solver's model needs, worked out in single precision in the same order as the board does, so that the
// model lands on the same floats as the game.

namespace Vessik::Duovex {

// The scene values that shape the board.
struct BoardSceneNumbers {
  float cameraHalfHeight = 20.0f;  // sets the world height of the view, and so where the circles stand
  float speed = 40.0f;             // flight speed of a shot dot, world units per second
  float attachDistance = 5.0f;     // height of the circle body sprite: from a circle's centre to its dots
  float dotSize = 1.2f;            // width of the dot sprite
  float dotColliderRadius = 0.54f;
  int Level = 0;  // chooses the turning directions
};

struct BoardGeometry {
  float centerTop = 0.0f;     // y of the TOP circle's centre (x is 0)
  float centerBottom = 0.0f;  // y of the BOTTOM circle's centre
  float attachTop = 0.0f;     // y of the TOP attach point
  float attachBottom = 0.0f;
  float slotTop = 0.0f;     // y of TOP queue slot 0 (x is 0)
  float slotBottom = 0.0f;  // y of BOTTOM queue slot 0
  float speed = 0.0f;
  float colliderRadius = 0.0f;
  float directionTop = -1.0f;  // the z of each rim's turning vector: +1 counter-clockwise, -1 clockwise
  float directionBottom = 1.0f;
  float frameSeconds = 0.016666668f;  // one headless frame: one physics step

  // The geometry of a board built from `scene`, as the board's build computes it.
  static BoardGeometry FromScene(const BoardSceneNumbers& scene);
};

}  // namespace Vessik::Duovex
