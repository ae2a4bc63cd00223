/*
 * Finds UI nodes by partial path and writes the active part of the UI as a JSON object. A search
 * splits the name into parts, walks the tree depth first and checks each node's ancestors against
 * those parts. The state walk visits the tree in the same order, places each node on the given
 * screen and files its entry under UiPath. Those keys can be passed back to FindUiNodes, except
 * the ones numbered as copies.
 */
#include "scene/ui_lookup.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/node.hpp"
#include "engine/ui/ui.hpp"

namespace Vessik::Duovex {

namespace {

// Empty parts are dropped, so "/A//B/" gives A and B, and a name of slashes alone gives none. The
// views point into `name`, whose text must outlive them.
std::vector<std::string_view> Parts(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t slash = name.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? name.size() : slash;
    if (end > start) parts.push_back(name.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

// Taking the nearest ancestor for each part never misses a match, as it leaves the most ancestors
// for the parts before it. For "SettingUI/BtnRate" `next` starts at 1, passes over Window and
// Backdrop, and drops to 0 at SettingUI. The climb does not stop at the node where the search
// began.
bool Matches(const engine::Node& node, const std::vector<std::string_view>& parts) {
  if (parts.empty() || node.name() != parts.back()) return false;
  // The earlier parts, last first, against the ancestors from the nearest up.
  std::size_t next = parts.size() - 1;
  for (const engine::Node* a = node.parent(); a != nullptr && next > 0; a = a->parent())
    if (a->name() == parts[next - 1]) --next;
  return next == 0;
}

// Children are visited even below a node that is inactive or does not match, so hidden nodes are
// found too; `shown` keeps the order of `all`.
void Collect(engine::Node& n, const std::vector<std::string_view>& parts, UiMatches& out) {
  if (!n.isDestroyed() && Matches(n, parts)) {
    out.all.push_back(&n);
    if (n.activeInHierarchy()) out.shown.push_back(&n);
  }
  for (std::size_t i = 0; i < n.childCount(); ++i) Collect(*n.GetChild(i), parts, out);
}

// Pixels to a hundredth: enough for any layout check, and a state file a person can read.
double Pixels(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

nlohmann::json RectJson(const engine::Rect& r) {
  return nlohmann::json::array({Pixels(r.x), Pixels(r.y), Pixels(r.w), Pixels(r.h)});
}

struct StateWalk {
  engine::Vec2 screen;
  const TextBoxMeasure& measure;
  nlohmann::json& out;
  void Collect(engine::Node& n);
};

void StateWalk::Collect(engine::Node& n) {
  // Ends the whole branch: nothing below an inactive node is active in the hierarchy.
  if (!n.activeInHierarchy() || n.isDestroyed()) return;
  if (const auto* rt = n.GetComponent<engine::RectTransform>();
      rt != nullptr && n.GetComponent<engine::Canvas>() == nullptr) {
    nlohmann::json entry = nlohmann::json::object();
    const auto at = engine::PlaceOnScreen(*rt, screen);
    // Inside a scrolling list only the part in its view is shown: a row scrolled out of it is left out,
    // one half in view gives that half, marked "clipped".
    const engine::Rect shown = at ? at->Visible() : engine::Rect{};
    // The children are still walked, since one may lie outside its parent's rectangle and be in
    // view. A node whose own size is zero is not taken for scrolled out and keeps its entry.
    if (at && at->clipped && at->rect.w > 0.0f && at->rect.h > 0.0f && (shown.w <= 0.0f || shown.h <= 0.0f)) {
      for (std::size_t i = 0; i < n.childCount(); ++i) Collect(*n.GetChild(i));
      return;
    }
    if (at) entry["rect"] = RectJson(shown);
    // A row wholly in view has equal rectangles and gets no mark. One at y 90, 40 high, in a view
    // starting at y 100 shows 30 pixels from y 100 and is marked.
    if (at && at->clipped &&
        (shown.x != at->rect.x || shown.y != at->rect.y || shown.w != at->rect.w || shown.h != at->rect.h))
      entry["clipped"] = true;
    if (const auto* label = n.GetComponent<engine::Label>(); label != nullptr && label->enabled) {
      entry["text"] = label->text;
      if (at && measure) {
        if (const auto box = measure(*label, *at)) {
          // A copy of the placement with the text's box put in, so that Visible() cuts the text by
          // the same view as the node.
          engine::ScreenPlacement inView = *at;
          inView.rect = *box;
          entry["textRect"] = RectJson(inView.Visible());
        }
      }
    }
    if (const auto* button = n.GetComponent<engine::Button>(); button != nullptr && button->enabled)
      entry["interactable"] = IsInteractable(*button);
    // Copies of one template are siblings of one name: the second and later keep their own entry as "#2"...
    std::string key = UiPath(n);
    // Three copies get key, "key #2" and "key #3". Only nodes with an entry count, so hiding the
    // first copy moves the others up by one.
    if (out.contains(key)) {
      int copy = 2;
      while (out.contains(key + " #" + std::to_string(copy))) ++copy;
      key += " #" + std::to_string(copy);
    }
    out[key] = std::move(entry);
  }
  for (std::size_t i = 0; i < n.childCount(); ++i) Collect(*n.GetChild(i));
}

}  // namespace

UiMatches FindUiNodes(engine::Node& root, std::string_view name) {
  UiMatches out;
  const auto parts = Parts(name);
  if (!parts.empty()) Collect(root, parts, out);
  return out;
}

// The canvas and the topmost node are left out of the path, unless the node asked about is itself
// one of them.
std::string UiPath(const engine::Node& node) {
  std::string path = node.name();
  for (const engine::Node* a = node.parent(); a != nullptr && a->parent() != nullptr; a = a->parent()) {
    if (a->GetComponent<engine::Canvas>() != nullptr) break;
    path = a->name() + "/" + path;
  }
  return path;
}

// The climb starts at the button's own node, so a group beside it counts too. Whether the button
// is enabled or active is not looked at here; the state walk tests that first.
bool IsInteractable(const engine::Button& button) {
  if (!button.interactable) return false;
  for (const engine::Node* n = &button.node(); n != nullptr; n = n->parent()) {
    if (const auto* group = n->GetComponent<engine::CanvasGroup>(); group != nullptr && !group->interactable)
      return false;
  }
  return true;
}

nlohmann::json UiState(engine::Node& root, engine::Vec2 screen, const TextBoxMeasure& measure) {
  nlohmann::json out = nlohmann::json::object();
  StateWalk{screen, measure, out}.Collect(root);
  return out;
}

}  // namespace Vessik::Duovex
