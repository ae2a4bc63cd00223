#include "engine/ui/ui_navigation.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_operations.hpp"

namespace engine {

namespace {

void LastBackTarget(Node& n, BackTarget*& last) {
  if (!n.activeSelf() || n.isDestroyed()) return;
  if (auto* t = n.GetComponent<BackTarget>(); t != nullptr && t->enabled) last = t;
  for (std::size_t i = 0; i < n.childCount(); ++i) LastBackTarget(*n.GetChild(i), last);
}

// The topmost shown BackTarget under `root` (root itself is always shown); null when none is.
BackTarget* TopTarget(Node& root) {
  BackTarget* top = nullptr;
  LastBackTarget(root, top);
  return top;
}

bool Interactable(const Button& b) {
  if (!b.enabled || !b.interactable) return false;
  for (const Node* n = &b.node(); n != nullptr; n = n->parent())
    if (const auto* g = n->GetComponent<CanvasGroup>();
        g != nullptr && (!g->interactable || g->alpha <= 0.0f))
      return false;
  return true;
}

// Shown controls the focus may take under `n`, in tree order; only those that can be pressed now unless
// `all`.
void CollectButtons(Node& n, std::vector<Button*>& out, bool all = false) {
  if (!n.activeSelf() || n.isDestroyed()) return;
  if (auto* b = n.GetComponent<Button>();
      b != nullptr && b->enabled && b->focusable && (all || Interactable(*b)))
    out.push_back(b);
  for (std::size_t i = 0; i < n.childCount(); ++i) CollectButtons(*n.GetChild(i), out, all);
}

Node& ScopeOf(Node& root, BackTarget* top) { return top != nullptr ? top->node() : root; }

// The controls in reach: those of the topmost BackTarget when one is shown, else all shown ones; none on a
// play screen.
std::vector<Button*> InReach(Node& root) {
  BackTarget* top = TopTarget(root);
  std::vector<Button*> out;
  if (top == nullptr || !top->playScreen) CollectButtons(ScopeOf(root, top), out);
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
  if (auto* b = n.GetComponent<Button>()) {
    b->focused = false;
    b->focusRing = false;
  }
  for (std::size_t i = 0; i < n.childCount(); ++i) ClearAll(*n.GetChild(i));
}

Button* Focused(Node& n) {
  if (auto* b = n.GetComponent<Button>(); b != nullptr && b->focused) return b;
  for (std::size_t i = 0; i < n.childCount(); ++i)
    if (Button* b = Focused(*n.GetChild(i))) return b;
  return nullptr;
}

}  // namespace

bool UiNavigator::Back(Node& root, UiOperations& operations) {
  KeysUsed(root);
  BackTarget* target = TopTarget(root);
  if (target == nullptr) return false;
  operations.Invoke(target->operation);
  return true;
}

bool UiNavigator::FocusFirst(Node& scope, Node& root) {
  std::vector<Button*> shown;
  CollectButtons(scope, shown, true);
  Button* first = shown.empty() ? nullptr : shown.front();
  for (Button* b : shown) {
    if (b->firstFocus) {
      first = b;
      break;
    }
  }
  // Waits for that very control: the first one that happens to be ready might be one that a key pressed
  // in haste should not reach (an ad's link while its close control is not ready yet).
  if (first == nullptr || !Interactable(*first)) return false;
  ClearAll(root);
  first->focused = true;
  first->focusRing = keys_;
  return true;
}

void UiNavigator::Follow(Node& root) {
  BackTarget* top = TopTarget(root);
  Node& scope = ScopeOf(root, top);
  if (!scopeSeen_ || &scope != scope_) {
    scopeSeen_ = true;
    scope_ = &scope;
    ClearAll(root);
    owed_ = top == nullptr || !top->playScreen;
  }
  if (owed_ && FocusFirst(scope, root)) owed_ = false;
}

Button* UiNavigator::Move(Node& root, Vec2 direction, Vec2 screen) {
  KeysUsed(root);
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
  owed_ = false;
  next->focused = true;
  next->focusRing = true;
  // A row of a scrolling list comes into view as the focus reaches it.
  if (ScrollView* view = EnclosingScrollView(next->node())) view->ScrollToShow(next->node(), screen);
  return next;
}

bool UiNavigator::Confirm(Node& root) {
  KeysUsed(root);
  BackTarget* top = TopTarget(root);
  if (top != nullptr && top->playScreen) return false;
  if (Activate(root)) return true;
  // A pop-up takes its keys, even with nothing to press yet: the first press only shows where the focus is.
  if (top == nullptr) return false;
  if (FocusFirst(top->node(), root)) owed_ = false;
  return true;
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

void UiNavigator::KeysUsed(Node& root) {
  keys_ = true;
  if (Button* b = Focused(root)) b->focusRing = true;
}

void UiNavigator::PointerPressed(Node& root) {
  keys_ = false;
  if (Button* b = Focused(root)) b->focusRing = false;
}

void UiNavigator::ClearFocus(Node& root) { ClearAll(root); }

}  // namespace engine
