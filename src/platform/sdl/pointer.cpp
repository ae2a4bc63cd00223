#include "platform/sdl/pointer.hpp"

#include "engine/ui.hpp"
#include "engine/world.hpp"

namespace platform {

void PointerRouter::Press(engine::World& world, engine::Vec2 screenPoint) {
  world.input().RecordPointerDown(screenPoint);
  pressed_ = engine::HitTestButton(world.root(), screenPoint, world.screenSize());
  releasedAt_.reset();
}

void PointerRouter::Release(engine::World& world, engine::Vec2 screenPoint) {
  world.input().SetPointerPosition(screenPoint);
  if (pressed_ != nullptr) releasedAt_ = screenPoint;
}

bool PointerRouter::DeliverClicks(engine::World& world) {
  if (!releasedAt_) return false;
  const engine::Vec2 at = *releasedAt_;
  releasedAt_.reset();
  const engine::Button* pressed = pressed_;
  pressed_ = nullptr;
  engine::Button* button = engine::HitTestButton(world.root(), at, world.screenSize());
  if (button == nullptr || button != pressed) return false;
  button->Click();
  return true;
}

}  // namespace platform
