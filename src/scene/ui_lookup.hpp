#pragma once
// Finding UI nodes by name for scripts and checks, and the UI's state as the state file shows it.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ui.hpp"

namespace engine {
class Node;
}  // namespace engine

namespace Vessik::Duovex {

struct UiMatches {
  std::vector<engine::Node*> all;    // every node the name matches, in tree order
  std::vector<engine::Node*> shown;  // those active in the hierarchy
};

// Nodes under `root` matching `name`: its last part names the node, the parts before it name ancestors in
// order, each below the one before ("SettingUI/BtnRate" is a BtnRate anywhere under a SettingUI).
UiMatches FindUiNodes(engine::Node& root, std::string_view name);

// The node's slash path from its canvas ("SettingUI/Backdrop/Window/Actions/BtnRate"); from the root for a
// node outside any canvas.
std::string UiPath(const engine::Node& node);

// Whether a click may reach the button: it and every opacity group above it are interactable.
bool IsInteractable(const engine::Button& button);

// The box of a label's laid-out text on the screen, as it is drawn (pixels, y down); nullopt when unknown.
using TextBoxMeasure =
    std::function<std::optional<engine::Rect>(const engine::Label&, const engine::ScreenPlacement&)>;

// Every UI node active in the hierarchy, by UiPath, on a screen of `screen` pixels: "rect" [x, y, w, h] in
// screen pixels from the top-left corner; for labels "text", and "textRect" when `measure` knows it; for
// buttons "interactable".
nlohmann::json UiState(engine::Node& root, engine::Vec2 screen, const TextBoxMeasure& measure = {});

}  // namespace Vessik::Duovex
