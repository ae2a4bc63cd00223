#include "engine/ui/pointer_router.hpp"

#include <cmath>

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui.hpp"

namespace engine {

namespace {

constexpr float kDragSlopPixels = 10.0f;

// Buttons are never held across frames: their states are set on a fresh hit and cleared by a walk.
void ClearStates(Node& n, bool hovered, bool pressed) {
  if (auto* b = n.GetComponent<Button>()) {
    if (hovered) b->hovered = false;
    if (pressed) b->pressed = false;
  }
  for (std::size_t i = 0; i < n.childCount(); ++i) ClearStates(*n.GetChild(i), hovered, pressed);
}

// The topmost shown scrolling list whose view holds the point.
ScrollView* ScrollViewAt(Node& n, Vec2 point, Vec2 screen) {
  if (!n.activeSelf()) return nullptr;
  ScrollView* found = nullptr;
  if (auto* view = n.GetComponent<ScrollView>(); view != nullptr && view->enabled) {
    if (const auto* rt = n.GetComponent<RectTransform>()) {
      const auto at = PlaceOnScreen(*rt, screen);
      if (at && at->Visible().Contains(point)) found = view;
    }
  }
  for (std::size_t i = 0; i < n.childCount(); ++i)
    if (ScrollView* inner = ScrollViewAt(*n.GetChild(i), point, screen)) found = inner;
  return found;
}

}  // namespace

const Button* PointerRouter::Press(World& world, Vec2 screenPoint) {
  Button* hit = HitTestButton(world.root(), screenPoint, world.screenSize());
  // A press on a scrolling list may become its drag: on a row, or between two rows, where what takes the
  // press is the window under the list (not something over it).
  pressedView_ = hit != nullptr ? EnclosingScrollView(hit->node()) : nullptr;
  if (hit == nullptr) {
    ScrollView* view = ScrollViewAt(world.root(), screenPoint, world.screenSize());
    const Node* top = HitTestNode(world.root(), screenPoint, world.screenSize());
    if (view != nullptr && top != nullptr && (top == &view->node() || view->node().IsDescendantOf(*top)))
      pressedView_ = view;
  }
  if (hit != nullptr || pressedView_ != nullptr) {
    world.input().SetPointerPosition(screenPoint);
  } else {
    world.input().RecordPointerDown(screenPoint);
  }
  ClearStates(world.root(), false, true);
  if (hit != nullptr) hit->pressed = true;
  pressed_ = hit;
  releasedAt_.reset();
  pressedAt_ = lastAt_ = screenPoint;
  dragging_ = false;
  return hit;
}

void PointerRouter::Move(World& world, Vec2 screenPoint) {
  world.input().SetPointerPosition(screenPoint);
  if (pressedView_ != nullptr) {
    // A finger's press wanders a little; past that it is a drag, and the row it began on is not clicked.
    if (!dragging_ && std::abs(screenPoint.y - pressedAt_.y) > kDragSlopPixels) {
      dragging_ = true;
      ClearStates(world.root(), false, true);
    }
    if (dragging_) {
      const auto* rt = pressedView_->node().GetComponent<RectTransform>();
      const auto at = rt != nullptr ? PlaceOnScreen(*rt, world.screenSize()) : std::nullopt;
      if (at && at->scale > 0.0f)
        pressedView_->ScrollBy((lastAt_.y - screenPoint.y) / at->scale, world.screenSize());
      lastAt_ = screenPoint;
      return;
    }
  }
  Button* hit = HitTestButton(world.root(), screenPoint, world.screenSize());
  ClearStates(world.root(), true, false);
  if (hit != nullptr) hit->hovered = true;
}

void PointerRouter::Wheel(World& world, Vec2 screenPoint, float notches) {
  ScrollView* view = ScrollViewAt(world.root(), screenPoint, world.screenSize());
  if (view != nullptr) view->ScrollBy(-notches * view->wheelStep, world.screenSize());
}

void PointerRouter::Release(World& world, Vec2 screenPoint) {
  world.input().SetPointerPosition(screenPoint);
  ClearStates(world.root(), false, true);
  if (pressed_ != nullptr && !dragging_) releasedAt_ = screenPoint;
  if (dragging_) pressed_ = nullptr;
  pressedView_ = nullptr;
  dragging_ = false;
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
