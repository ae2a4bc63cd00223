#pragma once
// Where the primary pointer goes. A press is a pointer-down for the board at once (its own flags decide
// whether it shoots). A UI button is clicked when the pointer is released over the button it was pressed
// on, and the click runs after the frame's fixed steps, as a click comes after the physics steps that saw
// its press: so the press that starts play does not also shoot.

#include <optional>

#include "engine/core/math.hpp"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace platform {

class PointerRouter {
 public:
  // Points are in the world's screen pixels, y down. Call Press and Release before the frame runs.
  void Press(engine::World& world, engine::Vec2 screenPoint);
  void Release(engine::World& world, engine::Vec2 screenPoint);
  // The mouse moved: the button under it shows as hovered.
  void Hover(engine::World& world, engine::Vec2 screenPoint);
  // After the frame: clicks the button of a release over the button the press was on. Returns whether it
  // clicked one.
  bool DeliverClicks(engine::World& world);

 private:
  // Only compared with a fresh hit test, never followed: the button may be gone by then.
  const engine::Button* pressed_ = nullptr;
  std::optional<engine::Vec2> releasedAt_;
};

}  // namespace platform
