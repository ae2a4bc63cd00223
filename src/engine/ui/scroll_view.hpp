#pragma once
// A viewport over a list taller than the room it has: its node's rect shows a part of its children, which
// move up by `offset` canvas units. What falls outside the rect is not drawn and cannot be pressed (the
// placement of every element inside says so through ScreenPlacement::clip). The wheel, a drag of the
// pointer and the keyboard focus move it; it never scrolls past the first or the last child.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Node;

class ScrollView final : public Component {
 public:
  // Canvas units the children have moved up: 0 shows the first of them at the top.
  float offset = 0.0f;
  // Canvas units one notch of the mouse wheel moves.
  float wheelStep = 120.0f;

  // The height of the children from the node's top down to the lowest bottom edge of an active child
  // (children anchored at the top, as a grid places them).
  float ContentHeight() const;
  // The height of the viewport, in canvas units; 0 while it is not on a canvas.
  float ViewHeight(Vec2 screen) const;
  float MaxOffset(Vec2 screen) const;
  // Moves by `units` (positive: the content up, towards its end), kept within 0 and MaxOffset.
  void ScrollBy(float units, Vec2 screen);
  // Scrolls just enough to show the whole of `child` (a child or any node inside one).
  void ScrollToShow(const Node& inside, Vec2 screen);
  // Scrolls `child` to the middle of the view, as far as the ends allow.
  void ScrollToCentre(const Node& inside, Vec2 screen);
};

// The nearest ScrollView whose view `node` is inside (not the node's own); null when none.
ScrollView* EnclosingScrollView(const Node& node);

}  // namespace engine
