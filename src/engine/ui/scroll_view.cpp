/*
 * Measures children as distances down from the viewport's top and turns those distances into
 * `offset`, the one piece of state changed here. The three scrolling methods measure content and
 * view afresh and finish by clamping, so a child shown, hidden or resized counts at the next call.
 * All lengths are canvas units; the screen size is needed only to turn the placed view's pixels
 * back into them.
 */
#include "engine/ui/scroll_view.hpp"

#include <algorithm>

#include "engine/core/node.hpp"
#include "engine/ui/ui.hpp"

namespace engine {

namespace {

struct Span {
  float top = 0.0f;     // canvas units down from the viewport's top, the offset not counted
  float bottom = 0.0f;  // the same, of the lower edge
};

// Where a child anchored at its parent's top lies, counted down from that top.
Span SpanOf(const RectTransform& rt) {
  const float h = rt.sizeDelta.y + rt.grownHeight;
  const float y = rt.anchoredPosition.y + rt.grownRise;
  // The y axis points up, hence the negation: y = -50, h = 100 and pivot 0.5 give a span of 0 to
  // 100.
  return {-(y + (1.0f - rt.pivot.y) * h), -(y - rt.pivot.y * h)};
}

// The child of `view` that holds `inside`; null when `inside` is not under it.
const RectTransform* ChildHolding(const Node& view, const Node& inside) {
  // Starting at `inside` itself lets a direct child be its own answer; the view's own node climbs
  // past the root to null.
  const Node* n = &inside;
  while (n != nullptr && n->parent() != &view) n = n->parent();
  return n != nullptr ? n->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

float ScrollView::ContentHeight() const {
  float lowest = 0.0f;
  const Node& n = node();
  for (std::size_t i = 0; i < n.childCount(); ++i) {
    const Node& child = *n.GetChild(i);
    if (!child.activeSelf()) continue;
    if (const auto* rt = child.GetComponent<RectTransform>()) lowest = std::max(lowest, SpanOf(*rt).bottom);
  }
  return lowest;
}

float ScrollView::ViewHeight(Vec2 screen) const {
  const auto* rt = node().GetComponent<RectTransform>();
  if (rt == nullptr) return 0.0f;
  const auto at = PlaceOnScreen(*rt, screen);
  // The placed rect is in pixels: 600 at scale 0.5 is 1200 units. A zero scale would divide by
  // zero.
  return at && at->scale > 0.0f ? at->rect.h / at->scale : 0.0f;
}

float ScrollView::MaxOffset(Vec2 screen) const {
  // A list shorter than its view gives 0, not a negative limit, which also keeps the clamps'
  // bounds in order.
  return std::max(0.0f, ContentHeight() - ViewHeight(screen));
}

void ScrollView::ScrollBy(float units, Vec2 screen) {
  offset = std::clamp(offset + units, 0.0f, MaxOffset(screen));
}

void ScrollView::ScrollToShow(const Node& inside, Vec2 screen) {
  const RectTransform* rt = ChildHolding(node(), inside);
  if (rt == nullptr) return;
  const Span s = SpanOf(*rt);
  const float view = ViewHeight(screen);
  if (s.top < offset) {
    offset = s.top;
  } else if (s.bottom > offset + view) {
    // With offset 100 and view 400, a child from 450 to 550 passes the lower edge at 500, so the
    // offset becomes 150.
    offset = s.bottom - view;
  }
  offset = std::clamp(offset, 0.0f, MaxOffset(screen));
}

void ScrollView::ScrollToCentre(const Node& inside, Vec2 screen) {
  const RectTransform* rt = ChildHolding(node(), inside);
  if (rt == nullptr) return;
  const Span s = SpanOf(*rt);
  offset = std::clamp((s.top + s.bottom - ViewHeight(screen)) * 0.5f, 0.0f, MaxOffset(screen));
}

ScrollView* EnclosingScrollView(const Node& node) {
  for (const Node* n = node.parent(); n != nullptr; n = n->parent())
    if (auto* view = n->GetComponent<ScrollView>(); view != nullptr && view->enabled) return view;
  return nullptr;
}

}  // namespace engine
