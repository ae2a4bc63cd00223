#pragma once
// Kept as the design spells it (docs/architecture.md): RateUsManger ("rate us manager").
// The rate prompt: every sixth level clear from level 8 on it starts the store's in-app review, or opens
// the game's own rate window when the last review went through; the settings panel and the main menu open
// the same window at any time. The window offers the store page and a never-ask-again choice, and holds
// board input off while it is open.

#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/ui_operations.hpp"

namespace engine {
class Node;
class ReviewService;
}  // namespace engine

namespace Vessik::Duovex {
class WindowAnimeManager;
}

namespace Vessik::Plus {

class RateUsManger : public engine::Component {
 public:
  static thread_local RateUsManger* instance;  // per thread: each thread may run its own world

  engine::Node* RateUI = nullptr;           // the rate window
  engine::Node* NeverBtn = nullptr;         // shown only by the automatic prompt and the review's fallback
  std::string Link;                         // the store page of the game
  engine::ReviewService* review = nullptr;  // the store's in-app review; not owned
  // The window's show and hide animation, on this controller's object; without one the window just appears
  // and disappears.
  Duovex::WindowAnimeManager* anime = nullptr;

  // Serves "RateUsManger.<operation>" for the window's buttons and the settings panel.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Called for every level that ends as passed, before it is added to "LEVEL_PLAYED".
  void RateUIAutoShow();
  void RateUIShow();
  void RateUIHide();
  void NeverShow();
  void OpenUrl();
  void OpenReview();
  engine::Routine IE_Review();

  // True while the window is open (shown and not hidden since).
  bool isOpen() const { return open_; }

 private:
  void ShowWithNeverButton();
  bool open_ = false;
  engine::OperationSet operations_;
};

}  // namespace Vessik::Plus
