#pragma once
// Kept as the design spells it (docs/architecture.md): GameUIManager (the overlay's controls).
// The in-game overlay's controls: the settings button, the missions button and the skip-level button,
// which shows only after repeated failure while a rewarded video is ready. The windows these open live in
// higher layers; the scene connects each seam below to its window.

#include <functional>

#include "engine/core/component.hpp"
#include "engine/ui/ui_operations.hpp"

namespace engine {
class Node;
}

namespace Vessik::Duovex {

class GameUIManager : public engine::Component {
 public:
  static thread_local GameUIManager* Instance;

  engine::Node* LockBtn = nullptr;  // the skip button, shown or hidden as a whole

  // Seams, each filled by the scene; an empty one does nothing.
  std::function<bool()> rewardedVideoReady;  // the rewarded-video controller has a loaded ad to show
  std::function<void()> unlockUIShow;        // the skip window's UIShow
  std::function<void()> settingUIShow;       // the settings panel's UIShow
  std::function<void()> missionUIShow;       // the mission window's UIShow

  void ShowLockBtn();
  void HideLockBtn();
  void ShowUnlockUI();
  void ShowSettingUI();
  void ShowMissionUI();

  // Serves "GameUIManager.ShowUnlockUI", ".ShowSettingUI" and ".ShowMissionUI".
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::OperationSet operations_;
};

}  // namespace Vessik::Duovex
