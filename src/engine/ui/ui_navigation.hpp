#pragma once
// Keyboard and gamepad reach of the UI: the back control, a focus that arrows or a D-pad move between the
// shown buttons, and activating the focused one. While a node with a BackTarget is shown, the topmost such
// node (the last in tree order) is modal: back runs its operation and the focus stays among its buttons.

#include "engine/core/math.hpp"

namespace engine {

class Button;
class Node;
class UiOperations;

class UiNavigator {
 public:
  // Runs the operation of the topmost shown BackTarget; false when none is shown.
  bool Back(Node& root, UiOperations& operations);
  // Moves the focus to the nearest button in `direction` (screen pixels, y down) from the focused one; with
  // none focused, focuses the first button in reach. Returns the newly focused button, or null.
  Button* Move(Node& root, Vec2 direction, Vec2 screenPixels);
  // Clicks the focused button; false when no button in reach has the focus.
  bool Activate(Node& root);
  // Drops the focus (the pointer took over).
  void ClearFocus(Node& root);
};

}  // namespace engine
