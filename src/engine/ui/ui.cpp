/*
 * Finds where UI elements land by climbing from a node to its nearest Canvas, then composing
 * scale, offset, opacity, mirroring and clip on the way back down. Hit testing asks the same
 * placement code, so presses follow scrolling and clipping. Placements are worked out on each
 * request; just the canvas scale factor is remembered. A WorldAnchor feeds this path by writing
 * its element's anchors and position, either at once or when a placement is read, which must
 * happen before those fields are used.
 */
#include "engine/ui/ui.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/node.hpp"
#include "engine/core/sprite.hpp"
#include "engine/core/world.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/scroll_view.hpp"

namespace engine {

float Canvas::ScaleFactor(Vec2 screenPixels) const {
  // A zero or negative size has no usable ratio or logarithm, so the canvas stays at one pixel per
  // unit.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  if (screenPixels.x <= 0.0f || screenPixels.y <= 0.0f) return 1.0f;
  // The inputs are compared by value, so changing the public fields needs no separate
  // invalidation.
  if (memo_.factor != 0.0f && memo_.screen == screenPixels && memo_.reference == referenceResolution &&
      memo_.match == matchWidthOrHeight)
    return memo_.factor;
  const float logWidth = std::log2(screenPixels.x / referenceResolution.x);
  const float logHeight = std::log2(screenPixels.y / referenceResolution.y);
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // For a 1080x1920 reference on a 540x1920 screen the logs are -1 and 0; a match of 0.5 gives
  // 2^-0.5, about 0.71.
  const float factor = std::exp2(logWidth + (logHeight - logWidth) * m);
  memo_ = {screenPixels, referenceResolution, matchWidthOrHeight, factor};
  return factor;
}

void RectTransform::Stretch(float margin) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  anchoredPosition = {};
  // The size is added to the anchors' span, so a margin of 10 takes 20 off each dimension. The
  // pivot is left as it was; at 0.5 that is 10 on each side.
  sizeDelta = {-2.0f * margin, -2.0f * margin};
}

void Label::Awake() {
  if (!textKey.empty()) BindKey(textKey);
}

void Label::OnDestroy() { Unbind(); }

void Label::Unbind() {
  if (unbind_) unbind_();
  // Cleared so that a second call, such as OnDestroy after a rebind that bound nothing, does not
  // unbind twice.
  unbind_ = nullptr;
}

void Label::BindKey(std::string key) {
  // The old binding goes first; otherwise a language change would let both keys write to `text`.
  Unbind();
  textKey = std::move(key);
  Localization* l10n = world().localization();
  if (l10n == nullptr || textKey.empty()) return;
  // The callback holds a raw `this`, which is why OnDestroy has to unbind.
  auto id = l10n->Bind(textKey, [this](const std::string& t) { text = t; });
  unbind_ = [l10n, id] { l10n->Unbind(id); };
}

void RectTransform::SettlePlacement() const {
  if (lazyAnchor_ != nullptr) lazyAnchor_->PlaceIfOwed();
}

void WorldAnchor::Update() {
  if (!world().unseen()) {
    Place();
    return;
  }
  if (lazyTarget_ == nullptr) {
    lazyTarget_ = node().GetComponent<RectTransform>();
    if (lazyTarget_ == nullptr) return;
    // From here on, reading the element's placement reaches this anchor through SettlePlacement.
    lazyTarget_->lazyAnchor_ = this;
  }
  owed_ = true;
}

void WorldAnchor::OnDestroy() {
  // The link is cleared only while it is still this anchor's, since another anchor on the same
  // node may have replaced it.
  if (lazyTarget_ != nullptr && lazyTarget_->lazyAnchor_ == this) lazyTarget_->lazyAnchor_ = nullptr;
  lazyTarget_ = nullptr;
}

void WorldAnchor::Place() {
  auto* rt = node().GetComponent<RectTransform>();
  const Camera* camera = world().mainCamera();
  const Node* parent = node().parent();
  const auto* parentRt = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
  if (rt == nullptr || camera == nullptr || parentRt == nullptr) return;
  const Vec2 screen = world().screenSize();
  // The parent is placed, not this element, so the walk does not come back to this anchor; an owed
  // anchor higher up is settled on the way.
  const auto frame = PlaceOnScreen(*parentRt, screen);
  if (!frame || frame->scale <= 0.0f) return;
  const Vec2 pixel = camera->WorldToScreen(worldPoint, screen);
  const Vec2 middle{frame->rect.x + frame->rect.w * 0.5f, frame->rect.y + frame->rect.h * 0.5f};
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  // Pixels count down and canvas units up, so y is subtracted the other way round. With the middle
  // at (540, 960), scale 2 and pixel (640, 860), the position is (50, 50).
  rt->anchoredPosition = {(pixel.x - middle.x) / frame->scale, (middle.y - pixel.y) / frame->scale};
}

void Slider::SetValue(float v) {
  // The bounds are sorted first, so a slider whose minimum is above its maximum still clamps
  // properly.
  const float clamped = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (clamped == value) return;
  // Stored before the callback, so a listener reads the new value, and setting that same value
  // again from inside it ends at the check above.
  value = clamped;
  if (onValueChanged) onValueChanged(value);
}

float Slider::normalized() const {
  // An empty range would divide by zero. A reversed one works: from 10 to 0, a value of 7.5 gives
  // 0.25.
  return maxValue == minValue ? 0.0f : (value - minValue) / (maxValue - minValue);
}

void Button::Click() {
  // A copy: an action may replace the listeners (a panel rebinding its buttons).
  const auto actions = onClick_;
  // Listeners removed by an earlier action still run in this click, and those it adds wait for the
  // next one.
  for (const auto& action : actions) action();
}

namespace {

// Canvas-local units to pixels (y up): p -> offset + p * scale.
struct Frame {
  Rect rect;  // in the parent's local units
  Vec2 offset;
  float scale = 1.0f;
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool mirrored = false;
  bool clipped = false;
  Rect clip;  // screen pixels, y down
  const Canvas* canvas = nullptr;
};

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rects that do not meet get a size of zero, not a negative one: spans 0 to 10 and 20 to 30 give
  // x = 20, w = 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A frame's rect in screen pixels, y down.
Rect ScreenRect(const Frame& f, Vec2 screen) {
  const float x = f.offset.x + f.rect.x * f.scale;
  const float yUp = f.offset.y + f.rect.y * f.scale;
  // The top edge is measured from the screen's top: on a screen 1000 high, a bottom edge 100 up
  // and a height of 200 give y = 700.
  return {x, screen.y - (yUp + f.rect.h * f.scale), f.rect.w * f.scale, f.rect.h * f.scale};
}

// The safe part of `p` (canvas units, y up) in a frame whose canvas has that scale.
Rect SafeRect(const Rect& p, const SafeArea& area, const Canvas& canvas, float scale) {
  // Insets are pixels and margins canvas units: an inset of 60 at scale 2 is 30 units, so a margin
  // of 40 wins.
  const float top = std::max(area.margin, canvas.safeInsetTop / scale);
  const float bottom = std::max(area.margin, canvas.safeInsetBottom / scale);
  if (area.lift) return {p.x, p.y + bottom, p.w, p.h};
  const float h = std::max(0.0f, p.h - top - bottom);
  // With no insets or margin, a 1600x900 rect and a maxAspect of 0.5 give a width of 450, moved in
  // by 575 to stay centred.
  const float w = area.maxAspect > 0.0f ? std::min(p.w, h * area.maxAspect) : p.w;
  return {p.x + (p.w - w) * 0.5f, p.y + bottom, w, h};
}

std::optional<Frame> FrameOf(const Node& node, Vec2 screen) {
  const Node* parent = node.parent();
  // A canvas ends the climb with a fresh full-screen frame, so a nested one takes no opacity, clip
  // or scale from above it.
  if (const Canvas* canvas = node.GetComponent<Canvas>()) {
    const float sf = canvas->ScaleFactor(screen);
    Frame f;
    f.rect = {0.0f, 0.0f, screen.x / sf, screen.y / sf};
    f.scale = sf;
    f.mirrored = canvas->rightToLeft;
    f.canvas = canvas;
    return f;
  }
  if (parent == nullptr) return std::nullopt;
  std::optional<Frame> pf = FrameOf(*parent, screen);
  if (!pf) return std::nullopt;
  Frame f = *pf;
  // The children of a scrolled view move up by its offset, and show only within its rect.
  Rect p = pf->rect;
  if (const auto* view = parent->GetComponent<ScrollView>(); view != nullptr && view->enabled) {
    p.y += view->offset;
    const Rect viewRect = ScreenRect(*pf, screen);
    // Nested views narrow the clip, so an element shows only where all of them do.
    f.clip = f.clipped ? Intersect(f.clip, viewRect) : viewRect;
    f.clipped = true;
  }
  if (const auto* group = node.GetComponent<CanvasGroup>()) {
    // Groups combine downwards: 0.5 inside 0.5 is 0.25, and an inner group cannot turn back on
    // what an outer one turned off.
    f.alpha *= group->alpha;
    f.interactable = f.interactable && group->interactable;
    f.blocksRaycasts = f.blocksRaycasts && group->blocksRaycasts;
  }
  const auto* rt = node.GetComponent<RectTransform>();
  if (rt == nullptr) return f;  // a plain node passes its parent's frame through
  // This may rewrite the anchors and the anchored position, so it has to come before they are read
  // below.
  rt->SettlePlacement();
  // A world point's element is placed in unmirrored pixels, and so is everything inside it.
  if (node.GetComponent<WorldAnchor>() != nullptr) f.mirrored = false;
  const float ax0 = p.x + rt->anchorMin.x * p.w;
  const float ay0 = p.y + rt->anchorMin.y * p.h;
  const float ax1 = p.x + rt->anchorMax.x * p.w;
  const float ay1 = p.y + rt->anchorMax.y * p.h;
  // The size is added to the anchors' span: in a parent 1080 wide, anchors 0 and 1 with -40 give
  // 1040, while equal anchors make sizeDelta the whole width.
  const float w = (ax1 - ax0) + rt->sizeDelta.x;
  const float h = (ay1 - ay0) + rt->sizeDelta.y + rt->grownHeight;
  Vec2 pivotAt{ax0 + (ax1 - ax0) * rt->pivot.x + rt->anchoredPosition.x,
               ay0 + (ay1 - ay0) * rt->pivot.y + rt->anchoredPosition.y + rt->grownRise};
  f.rect = {pivotAt.x - w * rt->pivot.x, pivotAt.y - h * rt->pivot.y, w, h};
  if (const auto* area = node.GetComponent<SafeArea>(); area != nullptr && f.canvas != nullptr)
    f.rect = SafeRect(f.rect, *area, *f.canvas, pf->scale);
  // In a parent at 0 and 1000 wide, an element at 50 and 200 wide moves to 750. The pivot is
  // reflected too, so that scaling still acts about the right point.
  if (f.mirrored) {
    // Reflected about the parent's middle: the same distance from the other edge.
    f.rect.x = 2.0f * p.x + p.w - f.rect.x - f.rect.w;  // the safe area's width, when it narrowed it
    pivotAt.x = 2.0f * p.x + p.w - pivotAt.x;
  }
  // The node's scale acts about its pivot.
  const float s = node.localScale().x;
  // Keeps the pivot's pixel fixed: pivot 100, parent scale 2 and s = 0.5 give offset 100 and scale
  // 1, so the pivot stays at 200. The x scale serves both axes.
  f.offset = {pf->offset.x + pivotAt.x * (1.0f - s) * pf->scale,
              pf->offset.y + pivotAt.y * (1.0f - s) * pf->scale};
  f.scale = pf->scale * s;
  return f;
}

}  // namespace

std::optional<ScreenPlacement> PlaceOnScreen(const RectTransform& element, Vec2 screen) {
  std::optional<Frame> f = FrameOf(element.node(), screen);
  if (!f) return std::nullopt;
  ScreenPlacement out;
  out.rect = ScreenRect(*f, screen);
  out.clipped = f->clipped;
  out.clip = f->clip;
  out.scale = f->scale;
  out.alpha = f->alpha;
  out.interactable = f->interactable;
  out.blocksRaycasts = f->blocksRaycasts;
  out.mirrored = f->mirrored;
  return out;
}

// Without a view around it the clip is an empty rect, and intersecting with that would hide the
// element.
Rect ScreenPlacement::Visible() const { return clipped ? Intersect(rect, clip) : rect; }

namespace {

struct HitCandidate {
  Node* node = nullptr;
  int canvasOrder = 0;
};

void CollectHits(Node& n, Vec2 point, Vec2 screen, int canvasOrder, HitCandidate& best) {
  // An inactive node takes its whole subtree out of the test.
  if (!n.activeSelf()) return;
  if (const Canvas* canvas = n.GetComponent<Canvas>(); canvas != nullptr && canvas->isActiveAndEnabled()) {
    canvasOrder = canvas->sortingOrder;
  }
  const auto* image = n.GetComponent<Image>();
  const auto* rt = n.GetComponent<RectTransform>();
  if (image != nullptr && image->enabled && image->raycastTarget && rt != nullptr) {
    const auto placed = PlaceOnScreen(*rt, screen);
    const Rect r = placed ? placed->Visible() : Rect{};
    // The edges below are inclusive, so a rect clipped to nothing could still catch a point on its
    // border without the size check.
    if (placed && placed->blocksRaycasts && r.w > 0 && r.h > 0) {
      const bool inside = point.x >= r.x && point.x <= r.x + r.w && point.y >= r.y && point.y <= r.y + r.h;
      // Later in drawing order is on top, and a higher canvas order is on top of a lower one.
      if (inside && (best.node == nullptr || canvasOrder >= best.canvasOrder)) best = {&n, canvasOrder};
    }
  }
  // Children are tested even when the node itself was missed, as they may reach outside its rect;
  // coming after it, they win ties in canvas order.
  for (std::size_t i = 0; i < n.childCount(); ++i)
    CollectHits(*n.GetChild(i), point, screen, canvasOrder, best);
}

}  // namespace

Node* HitTestNode(Node& root, Vec2 screenPoint, Vec2 screenPixels) {
  HitCandidate best;
  CollectHits(root, screenPoint, screenPixels, 0, best);
  return best.node;
}

Button* HitTestButton(Node& root, Vec2 screenPoint, Vec2 screenPixels) {
  for (Node* n = HitTestNode(root, screenPoint, screenPixels); n != nullptr; n = n->parent()) {
    // A disabled button is passed over and the climb goes on to its ancestors.
    if (auto* button = n->GetComponent<Button>(); button != nullptr && button->isActiveAndEnabled()) {
      const auto* rt = n->GetComponent<RectTransform>();
      const auto placed = rt ? PlaceOnScreen(*rt, screenPixels) : std::nullopt;
      // A button that is not interactable ends the search, so the press does not fall through to
      // an outer button.
      if (!button->interactable || (placed && !placed->interactable)) return nullptr;
      return button;
    }
  }
  return nullptr;
}

}  // namespace engine
