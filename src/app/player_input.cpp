/*
 * Routes pointer events to the session's pointer, and keys or gamepad actions to the navigator
 * that holds the focus. Each key action calls Follow first, so that the focus matches the controls
 * shown at that moment before it is used.
 */
#include "app/player_input.hpp"

#include "scene/game_session.hpp"

namespace Vessik::Duovex {

void PlayerInput::PointerDown(engine::Vec2 point) {
  engine::World& world = session_.world();
  // The navigator hears of the press before the pointer delivers it, while the tree is still as
  // the player saw it.
  navigator_.PointerPressed(world.root());
  session_.pointer().Press(world, point);
}

void PlayerInput::PointerUp(engine::Vec2 point) { session_.pointer().Release(session_.world(), point); }

void PlayerInput::PointerMove(engine::Vec2 point) { session_.pointer().Move(session_.world(), point); }

void PlayerInput::Wheel(engine::Vec2 point, float notches) {
  session_.pointer().Wheel(session_.world(), point, notches);
}

// When the navigator has nothing to confirm, the press is recorded directly as world input,
// bypassing the session's pointer and its controls.
void PlayerInput::Confirm(engine::Vec2 middle) {
  engine::World& world = session_.world();
  navigator_.Follow(world.root());
  // Not the key's to press: it taps the board, whatever control lies under the middle of the screen.
  if (!navigator_.Confirm(world.root())) world.input().RecordPointerDown(middle);
}

void PlayerInput::Back() {
  engine::World& world = session_.world();
  navigator_.Follow(world.root());
  navigator_.Back(world.root(), world.uiOperations());
}

void PlayerInput::Navigate(engine::Vec2 direction) {
  engine::World& world = session_.world();
  navigator_.Follow(world.root());
  navigator_.Move(world.root(), direction, world.screenSize());
}

void PlayerInput::AfterFrame() { navigator_.Follow(session_.world().root()); }

}  // namespace Vessik::Duovex
