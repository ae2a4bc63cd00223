#pragma once
// Pointer input as the game sees it. The front end (or a script) records presses; the world decides which
// update sees them.

#include "engine/core/math.hpp"

namespace engine {

class Input {
 public:
  // Called by the front end before the frame runs: the primary pointer went down at `screenPosition`.
  void RecordPointerDown(Vec2 screenPosition) {
    downThisFrame_ = true;
    downForPhysics_ = true;
    position_ = screenPosition;
  }
  void SetPointerPosition(Vec2 screenPosition) { position_ = screenPosition; }

  // True in the frame the press was recorded, for per-frame updates.
  bool GetPointerDown() const { return downThisFrame_; }
  // True during every physics step of the first frame, at or after the press, that runs physics steps: a
  // frame with no physics step (a display faster than the step rate) carries the press to the next one.
  bool GetPointerDownInFixedStep() const { return downForPhysics_; }
  Vec2 pointerPosition() const { return position_; }

  // Called by the world at the end of a frame.
  void EndFrame(bool ranPhysicsSteps) {
    downThisFrame_ = false;
    if (ranPhysicsSteps) downForPhysics_ = false;
  }

 private:
  bool downThisFrame_ = false;
  bool downForPhysics_ = false;
  Vec2 position_{};
};

}  // namespace engine
