#include "engine/ui/box_growth.hpp"

#include <algorithm>

#include "engine/core/node.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui_layout.hpp"

namespace engine {

namespace {

// Pixels by which two edges may meet and still count as apart (placements are floats).
constexpr float kEdgeSlack = 0.5f;

void Reset(Node& n) {
  if (auto* rt = n.GetComponent<RectTransform>()) rt->grownHeight = rt->grownRise = 0.0f;
  for (std::size_t i = 0; i < n.childCount(); ++i) Reset(*n.GetChild(i));
}

bool StretchedUpright(const RectTransform& rt) { return rt.anchorMin.y != rt.anchorMax.y; }

bool OverlapAcross(const Rect& a, const Rect& b) {
  return a.x + kEdgeSlack < b.x + b.w && b.x + kEdgeSlack < a.x + a.w;
}

}  // namespace

void BoxGrowth::Grow(Node& root, Vec2 screen, const TextHeightNeed& need) {
  Reset(root);
  screen_ = screen;
  need_ = &need;
  children_.clear();
  const float grow = NeedOf(root);
  if (auto* rt = root.GetComponent<RectTransform>(); rt != nullptr && !StretchedUpright(*rt))
    rt->grownHeight = grow;
  need_ = nullptr;
}

float BoxGrowth::NeedOf(Node& n) {
  float own = 0.0f;
  const auto* label = n.GetComponent<Label>();
  const auto* rt = n.GetComponent<RectTransform>();
  if (label != nullptr && rt != nullptr && label->enabled && label->font == LabelFont::Text &&
      !label->text.empty()) {
    if (const auto at = PlaceOnScreen(*rt, screen_); at && at->scale > 0.0f) {
      const float pixels = (*need_)(*label, *at);
      if (pixels > at->rect.h) own = (pixels - at->rect.h) / at->scale;
    }
  }
  Rect box{0.0f, 0.0f, screen_.x, screen_.y};  // a node without a place of its own holds the screen
  if (rt != nullptr)
    if (const auto at = PlaceOnScreen(*rt, screen_)) box = at->rect;
  const std::size_t first = children_.size();
  for (std::size_t i = 0; i < n.childCount(); ++i) {
    Node& c = *n.GetChild(i);
    Child child;
    child.rt = c.GetComponent<RectTransform>();
    child.active = c.activeSelf() && child.rt != nullptr;
    if (child.active) {
      const auto at = PlaceOnScreen(*child.rt, screen_);
      child.rect = at ? at->rect : Rect{};
      const float scale = c.localScale().x;
      child.unitPixels = at && scale != 0.0f ? at->scale / scale : 0.0f;
    }
    children_.push_back(child);
  }
  // Each child's own need, worked out before any growth here moves it (children_ may grow meanwhile).
  for (std::size_t i = 0; i < n.childCount(); ++i)
    if (children_[first + i].active)
      children_[first + i].need = NeedOf(*n.GetChild(i)) * n.GetChild(i)->localScale().x;
  const auto* grid = n.GetComponent<GridLayout>();
  float fromChildren = grid != nullptr ? GrowInGrid(first, n) : GrowInColumn(first, box);
  children_.resize(first);
  // A scrolling list shows its grown rows by scrolling further.
  if (const auto* view = n.GetComponent<ScrollView>(); view != nullptr && view->enabled) fromChildren = 0.0f;
  return std::max(own, fromChildren);
}

float BoxGrowth::GrowInGrid(std::size_t first, const Node& holder) {
  const auto& grid = *holder.GetComponent<GridLayout>();
  const std::size_t perRow = static_cast<std::size_t>(std::max(1, grid.columns));
  const std::size_t count = children_.size() - first;
  float above = 0.0f;  // the growth of the rows above
  for (std::size_t row = 0; row * perRow < count; ++row) {
    const std::size_t begin = first + row * perRow;
    const std::size_t end = std::min(children_.size(), begin + perRow);
    float rowNeed = 0.0f;
    for (std::size_t i = begin; i < end; ++i)
      if (children_[i].active) rowNeed = std::max(rowNeed, children_[i].need);
    for (std::size_t i = begin; i < end; ++i) {
      if (!children_[i].active) continue;
      RectTransform& cell = *children_[i].rt;
      cell.grownHeight = rowNeed;
      cell.grownRise = -(above + (1.0f - cell.pivot.y) * rowNeed);  // its top below the grown rows
    }
    above += rowNeed;
  }
  return above;
}

float BoxGrowth::GrowInColumn(std::size_t first, const Rect& holder) {
  const std::size_t end = children_.size();
  float stretched = 0.0f;
  for (std::size_t i = first; i < end; ++i) {
    Child& c = children_[i];
    if (!c.active || c.need <= 0.0f) continue;
    if (StretchedUpright(*c.rt)) {
      stretched = std::max(stretched, c.need);  // it grows as its parent does
      continue;
    }
    c.rt->grownHeight = c.need;
  }
  // What each grower takes of its parent's height: all of its growth, but for room left free beyond it
  // when nothing of its column lies on that side (the margin it keeps on its nearer side kept on both).
  for (std::size_t i = first; i < end; ++i) {
    Child& grower = children_[i];
    if (!grower.active || grower.need <= 0.0f || StretchedUpright(*grower.rt)) continue;
    const float up = (1.0f - grower.rt->pivot.y) * grower.need;
    const float down = grower.rt->pivot.y * grower.need;
    bool above = false, below = false;
    for (std::size_t j = first; j < end; ++j) {
      Child& other = children_[j];
      if (j == i || !other.active || StretchedUpright(*other.rt) || !OverlapAcross(grower.rect, other.rect))
        continue;
      // Screen pixels count down: above is the smaller y.
      const bool isAbove = other.rect.y + other.rect.h <= grower.rect.y + kEdgeSlack;
      const bool isBelow = other.rect.y >= grower.rect.y + grower.rect.h - kEdgeSlack;
      above = above || isAbove;
      below = below || isBelow;
      if (other.rt->anchorMin.y != grower.rt->anchorMin.y) continue;  // its edge of the parent moves it
      if (isAbove) other.rt->grownRise += up;
      if (isBelow) other.rt->grownRise -= down;
    }
    const float topRoom = grower.rect.y - holder.y;
    const float bottomRoom = holder.y + holder.h - (grower.rect.y + grower.rect.h);
    const float kept = std::max(0.0f, std::min(topRoom, bottomRoom));
    const float perUnit = grower.unitPixels > 0.0f ? 1.0f / grower.unitPixels : 0.0f;
    const float freeUp = above ? 0.0f : std::max(0.0f, topRoom - kept) * perUnit;
    const float freeDown = below ? 0.0f : std::max(0.0f, bottomRoom - kept) * perUnit;
    grower.takes = std::max(0.0f, up - freeUp) + std::max(0.0f, down - freeDown);
  }
  float column = 0.0f;
  for (std::size_t i = first; i < end; ++i) {
    const Child& grower = children_[i];
    if (!grower.active || grower.takes <= 0.0f) continue;
    float inColumn = 0.0f;
    for (std::size_t j = first; j < end; ++j) {
      const Child& other = children_[j];
      if (other.active && other.takes > 0.0f && OverlapAcross(grower.rect, other.rect))
        inColumn += other.takes;
    }
    column = std::max(column, inColumn);
  }
  return std::max(stretched, column);
}

}  // namespace engine
