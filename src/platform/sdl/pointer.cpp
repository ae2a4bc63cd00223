/*
 * Turns pointer events into button states and at most one waiting click. Press remembers the
 * button it hit and Release the point; DeliverClicks uses up both and hit-tests again, so the
 * click goes by the tree as it stands then.
 */
#include "platform/sdl/pointer.hpp"

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui.hpp"

namespace platform {

namespace {

// Buttons are never held across frames: their states are set on a fresh hit and cleared by a walk.
void ClearStates(engine::Node& n, bool hovered, bool pressed) {
  if (auto* b = n.GetComponent<engine::Button>()) {
    if (hovered) b->hovered = false;
    if (pressed) b->pressed = false;
  }
  for (std::size_t i = 0; i < n.childCount(); ++i) ClearStates(*n.GetChild(i), hovered, pressed);
}

}  // namespace

void PointerRouter::Press(engine::World& world, engine::Vec2 screenPoint) {
  world.input().RecordPointerDown(screenPoint);
  engine::Button* hit = engine::HitTestButton(world.root(), screenPoint, world.screenSize());
  // Clears before setting, or the walk would wipe the new hit's flag too; hovered flags stay as
  // they are.
  ClearStates(world.root(), false, true);
  if (hit != nullptr) hit->pressed = true;
  pressed_ = hit;
  // A new press drops a release not yet delivered, so press, release, press before one delivery
  // clicks nothing.
  releasedAt_.reset();
}

void PointerRouter::Hover(engine::World& world, engine::Vec2 screenPoint) {
  world.input().SetPointerPosition(screenPoint);
  engine::Button* hit = engine::HitTestButton(world.root(), screenPoint, world.screenSize());
  ClearStates(world.root(), true, false);
  if (hit != nullptr) hit->hovered = true;
}

void PointerRouter::Release(engine::World& world, engine::Vec2 screenPoint) {
  world.input().SetPointerPosition(screenPoint);
  ClearStates(world.root(), false, true);
  // pressed_ must outlast the release, as DeliverClicks compares against it; without a pressed
  // button no click is queued.
  if (pressed_ != nullptr) releasedAt_ = screenPoint;
}

bool PointerRouter::DeliverClicks(engine::World& world) {
  if (!releasedAt_) return false;
  const engine::Vec2 at = *releasedAt_;
  releasedAt_.reset();
  const engine::Button* pressed = pressed_;
  // Both are cleared before the test, so a release elsewhere cannot click later.
  pressed_ = nullptr;
  engine::Button* button = engine::HitTestButton(world.root(), at, world.screenSize());
  if (button == nullptr || button != pressed) return false;
  button->Click();
  return true;
}

}  // namespace platform
