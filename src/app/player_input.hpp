#pragma once
// What a player's pointer, keys and gamepad do to a running game, the same in the window and the browser:
// the pointer presses through the session's pointer (a press on a control is the control's alone); Enter,
// Space and a gamepad's A press the focused control of a pop-up or the menu, and on the play screen always
// tap the board; Escape or B go back; the arrows and the D-pad move the focus.

#include "engine/core/math.hpp"
#include "engine/ui/ui_navigation.hpp"

namespace Vessik::Duovex {

class GameSession;

class PlayerInput {
 public:
  explicit PlayerInput(GameSession& session) : session_(session) {}

  // Points are in the world's screen pixels, y down. Call these before the frame runs.
  void PointerDown(engine::Vec2 point);
  void PointerUp(engine::Vec2 point);
  // The pointer moved: hover, or a drag of a scrolling list while a press is held on it.
  void PointerMove(engine::Vec2 point);
  // The wheel turned over `point` (positive: away from the player).
  void Wheel(engine::Vec2 point, float notches);
  // A confirming key went down; a tap of the board lands at `middle`.
  void Confirm(engine::Vec2 middle);
  void Back();
  void Navigate(engine::Vec2 direction);
  // After each frame: a pop-up that opened or closed in it takes the focus, or gives it back to the board.
  void AfterFrame();

 private:
  GameSession& session_;
  engine::UiNavigator navigator_;
};

}  // namespace Vessik::Duovex
