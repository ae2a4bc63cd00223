#pragma once
// Keyboard and gamepad reach of the UI: the back control, a focus that arrows or a D-pad move between the
// shown controls, and the confirming keys (Enter, Space, A). What the keys reach is the topmost shown node
// with a BackTarget (the last in tree order), else the whole UI: back runs that node's operation and the
// focus stays among its controls. When it changes (a pop-up opens or closes), the focus leaves the controls
// of the one before and goes to the first control of the new one, as soon as that control can be pressed:
// the one marked firstFocus, else the first in tree order. A play screen keeps no focus at all: there the
// confirming keys are the play's, whatever had the focus before.

#include "engine/core/math.hpp"

namespace engine {

class Button;
class Node;
class UiOperations;

class UiNavigator {
 public:
  // Runs the operation of the topmost shown BackTarget; false when none is shown.
  bool Back(Node& root, UiOperations& operations);
  // Keeps the focus with what the keys reach; call it once a frame, after the frame, and before a key is
  // handled.
  void Follow(Node& root);
  // Moves the focus to the nearest control in `direction` (screen pixels, y down) from the focused one;
  // with none focused, focuses the first control in reach. Nothing on a play screen. Returns the newly
  // focused control, or null.
  Button* Move(Node& root, Vec2 direction, Vec2 screenPixels);
  // A confirming key: presses the focused control, or, with none focused in a pop-up, focuses its first
  // control. True when the key was the UI's; false when it is the play's: on a play screen, or with nothing
  // in reach that takes the focus.
  bool Confirm(Node& root);
  // Clicks the focused control; false when no control in reach has the focus.
  bool Activate(Node& root);
  // The pointer took over: the focus stays for the next key, its ring hides until then.
  void PointerPressed(Node& root);
  // Drops the focus.
  void ClearFocus(Node& root);

 private:
  // The keys were used: the focused control shows its ring.
  void KeysUsed(Node& root);
  // Focuses the first control of the scope when it can be pressed; false when it cannot yet.
  bool FocusFirst(Node& scope, Node& root);

  const Node* scope_ = nullptr;  // what the keys reached at the last Follow; compared, never followed
  bool scopeSeen_ = false;
  bool owed_ = false;  // the scope's first control is still to be focused
  bool keys_ = false;  // the keys, not the pointer, were used last
};

}  // namespace engine
