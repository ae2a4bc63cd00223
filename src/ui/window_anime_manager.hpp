#pragma once
// Kept as the design spells it (docs/architecture.md): WindowAnimeManager ("window animation").
// The shared show and hide animation of pop-up windows: the window slides in from the left over a backdrop
// that fades to a warm tint, and leaves to the right while the backdrop fades out, after which the backdrop
// is hidden. Placed on each animated pop-up; its callers fetch the one of their own object.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {
class Node;
}

namespace Vessik::Duovex {

class WindowAnimeManager : public engine::Component {
 public:
  static constexpr engine::Color kHiddenTint{0.0f, 0.0f, 0.0f, 0.0f};
  static constexpr engine::Color kShownTint{1.0f, 0.88f, 0.78f, 0.7f};
  static constexpr float kOffscreenX = 720.0f;  // canvas units left and right of the rest position

  engine::Node* MainUI = nullptr;    // the backdrop: a node with an Image, tinted; required
  engine::Node* WindowUI = nullptr;  // the window, moved by its anchored x; optional
  float AnimeDuration = 0.35f;       // seconds of every tween

  // Shows the backdrop; the window jumps to x -720 and slides to 0, the tint fades from clear to shown.
  void ShowWindowAnime();
  // The window slides to x 720 (and stays shown there), the tint fades out, then the backdrop is hidden.
  // Each call first stops what is left of the other's tweens: a pop-up reopened while it leaves stays shown.
  void HideWindowAnime();
  void HideMainUI();
};

}  // namespace Vessik::Duovex
