#pragma once
// Where the primary pointer goes. A press that lands on a shown, interactable control belongs to that
// control alone: the board's tap test never sees it, and the control is clicked when the pointer is released
// over it, after the frame's fixed steps. A press anywhere else (the board, or a part of a window that is no
// control) is a pointer-down for the board, whose own flags decide whether it shoots. Touch, mouse, the web
// page and scripts all press through here, so a control never costs the player a shot.

#include <optional>

#include "engine/core/math.hpp"

namespace engine {

class Button;
class ScrollView;
class World;

class PointerRouter {
 public:
  // Points are in the world's screen pixels, y down. Call Press and Release before the frame runs.
  // Returns the control the press landed on; null when it went to the board.
  const Button* Press(World& world, Vec2 screenPoint);
  void Release(World& world, Vec2 screenPoint);
  // The pointer moved: the control under it shows as hovered, and a press held in a scrolling list drags
  // the list once it has moved a few pixels (the press then clicks nothing).
  void Move(World& world, Vec2 screenPoint);
  // The mouse wheel turned by `notches` (positive: away from the player, towards the list's start) over
  // `screenPoint`: the scrolling list under it moves.
  void Wheel(World& world, Vec2 screenPoint, float notches);
  // After the frame: clicks the control of a release over the control the press was on. Returns whether
  // it clicked one.
  bool DeliverClicks(World& world);

 private:
  // Only compared with a fresh hit test, never followed: the button may be gone by then.
  const Button* pressed_ = nullptr;
  std::optional<Vec2> releasedAt_;
  // A press inside a scrolling list, until it is released: where it went down, where it was last.
  ScrollView* pressedView_ = nullptr;
  Vec2 pressedAt_{};
  Vec2 lastAt_{};
  bool dragging_ = false;
};

}  // namespace engine
