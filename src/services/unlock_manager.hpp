#pragma once
// Kept as the design spells it (docs/architecture.md): UnlockManager (skip window), WatchRewardVedio.
// The skip window: offered after five losses in a row, it asks for a rewarded video and, when the video
// pays out, skips the level being played.

#include "engine/core/component.hpp"
#include "engine/ui/ui_operations.hpp"

namespace engine {
class Node;
}

namespace Vessik::Duovex {

class UnlockManager : public engine::Component {
 public:
  static thread_local UnlockManager* Instance;  // the live skip window

  engine::Node* UI = nullptr;  // the window's root; its WindowAnimeManager slides it

  // Serves "UnlockManager.UIShow", ".UIHide" and ".WatchRewardVedio" to the window's controls.
  void Awake() override;
  void OnDestroy() override;

  void UIShow();
  void UIHide();
  // The watch button: a video to skip the current level.
  void WatchRewardVedio();
  // The video paid out: close the window at once and skip the level.
  void UnlockNextLevel();

 private:
  engine::OperationSet operations_;
};

}  // namespace Vessik::Duovex
