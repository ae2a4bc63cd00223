#include "engine/ui/ui_navigation.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_operations.hpp"

namespace engine {

namespace {

void LastBackTarget(Node& n, BackTarget*& last) {
  if (!n.activeInHierarchy()) return;
  if (auto* t = n.GetComponent<BackTarget>(); t != nullptr && t->enabled) last = t;
  for (std::size_t i = 0; i < n.childCount(); ++i) LastBackTarget(*n.GetChild(i), last);
}

bool Interactable(const Button& b) {
  if (!b.enabled || !b.interactable) return false;
  for (const Node* n = &b.node(); n != nullptr; n = n->parent())
    if (const auto* g = n->GetComponent<CanvasGroup>();
        g != nullptr && (!g->interactable || g->alpha <= 0.0f))
      return false;
  return true;
}

void CollectButtons(Node& n, std::vector<Button*>& out) {
  if (!n.activeInHierarchy() || n.isDestroyed()) return;
  if (auto* b = n.GetComponent<Button>(); b != nullptr && b->focusable && Interactable(*b)) out.push_back(b);
  for (std::size_t i = 0; i < n.childCount(); ++i) CollectButtons(*n.GetChild(i), out);
}

// The buttons in reach: those of the modal node when one is shown, else all shown ones.
std::vector<Button*> InReach(Node& root) {
  BackTarget* modal = nullptr;
  LastBackTarget(root, modal);
  std::vector<Button*> out;
  CollectButtons(modal != nullptr ? modal->node() : root, out);
  return out;
}

std::optional<Vec2> Centre(const Button& b, Vec2 screen) {
  const auto* rt = b.node().GetComponent<RectTransform>();
  if (rt == nullptr) return std::nullopt;
  const auto at = PlaceOnScreen(*rt, screen);
  if (!at) return std::nullopt;
  return Vec2{at->rect.x + at->rect.w * 0.5f, at->rect.y + at->rect.h * 0.5f};
}

void ClearAll(Node& n) {
  if (auto* b = n.GetComponent<Button>()) b->focused = false;
  for (std::size_t i = 0; i < n.childCount(); ++i) ClearAll(*n.GetChild(i));
}

}  // namespace

bool UiNavigator::Back(Node& root, UiOperations& operations) {
  BackTarget* target = nullptr;
  LastBackTarget(root, target);
  if (target == nullptr) return false;
  operations.Invoke(target->operation);
  return true;
}

Button* UiNavigator::Move(Node& root, Vec2 direction, Vec2 screen) {
  const std::vector<Button*> buttons = InReach(root);
  if (buttons.empty()) return nullptr;
  Button* current = nullptr;
  for (Button* b : buttons)
    if (b->focused) current = b;
  Button* next = nullptr;
  const auto from = current != nullptr ? Centre(*current, screen) : std::nullopt;
  if (!from) {
    next = buttons.front();
  } else {
    const float len = std::hypot(direction.x, direction.y);
    const Vec2 d = len > 0.0f ? Vec2{direction.x / len, direction.y / len} : Vec2{0.0f, 1.0f};
    float best = std::numeric_limits<float>::max();
    for (Button* b : buttons) {
      if (b == current) continue;
      const auto c = Centre(*b, screen);
      if (!c) continue;
      const Vec2 v{c->x - from->x, c->y - from->y};
      const float along = v.x * d.x + v.y * d.y;
      if (along <= 1.0f) continue;  // not in that direction
      const float across = std::abs(v.x * d.y - v.y * d.x);
      const float score = along + 2.0f * across;
      if (score < best) {
        best = score;
        next = b;
      }
    }
    if (next == nullptr) return current;  // nothing further that way: the focus stays
  }
  ClearAll(root);
  next->focused = true;
  return next;
}

bool UiNavigator::Activate(Node& root) {
  for (Button* b : InReach(root)) {
    if (b->focused) {
      b->Click();
      return true;
    }
  }
  return false;
}

void UiNavigator::ClearFocus(Node& root) { ClearAll(root); }

}  // namespace engine
