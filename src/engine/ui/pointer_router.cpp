#include "engine/ui/pointer_router.hpp"

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui.hpp"

namespace engine {

namespace {

// Buttons are never held across frames: their states are set on a fresh hit and cleared by a walk.
void ClearStates(Node& n, bool hovered, bool pressed) {
  if (auto* b = n.GetComponent<Button>()) {
    if (hovered) b->hovered = false;
    if (pressed) b->pressed = false;
  }
  for (std::size_t i = 0; i < n.childCount(); ++i) ClearStates(*n.GetChild(i), hovered, pressed);
}

}  // namespace

const Button* PointerRouter::Press(World& world, Vec2 screenPoint) {
  Button* hit = HitTestButton(world.root(), screenPoint, world.screenSize());
  if (hit != nullptr) {
    world.input().SetPointerPosition(screenPoint);
  } else {
    world.input().RecordPointerDown(screenPoint);
  }
  ClearStates(world.root(), false, true);
  if (hit != nullptr) hit->pressed = true;
  pressed_ = hit;
  releasedAt_.reset();
  return hit;
}

void PointerRouter::Hover(World& world, Vec2 screenPoint) {
  world.input().SetPointerPosition(screenPoint);
  Button* hit = HitTestButton(world.root(), screenPoint, world.screenSize());
  ClearStates(world.root(), true, false);
  if (hit != nullptr) hit->hovered = true;
}

void PointerRouter::Release(World& world, Vec2 screenPoint) {
  world.input().SetPointerPosition(screenPoint);
  ClearStates(world.root(), false, true);
  if (pressed_ != nullptr) releasedAt_ = screenPoint;
}

bool PointerRouter::DeliverClicks(World& world) {
  if (!releasedAt_) return false;
  const Vec2 at = *releasedAt_;
  releasedAt_.reset();
  const Button* pressed = pressed_;
  pressed_ = nullptr;
  Button* button = HitTestButton(world.root(), at, world.screenSize());
  if (button == nullptr || button != pressed) return false;
  button->Click();
  return true;
}

}  // namespace engine
