/*
 * Connects the overlay's buttons to windows that the scene supplies as callbacks. Awake publishes
 * the instance and serves three named operations, each ending in one callback; OnDestroy takes
 * both back.
 */
#include "game/missions/game_ui_manager.hpp"

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"

namespace Vessik::Duovex {

thread_local GameUIManager* GameUIManager::Instance = nullptr;

void GameUIManager::Awake() {
  Instance = this;
  operations_.Serve(world().uiOperations(), "GameUIManager",
                    {{"ShowUnlockUI", [this] { ShowUnlockUI(); }},
                     {"ShowSettingUI", [this] { ShowSettingUI(); }},
                     {"ShowMissionUI", [this] { ShowMissionUI(); }}});
}

void GameUIManager::OnDestroy() {
  // The served lambdas capture `this`, so they are withdrawn before the object goes.
  operations_.Withdraw();
  if (Instance == this) Instance = nullptr;
}

void GameUIManager::ShowLockBtn() {
  // Never hides the button: with no video ready it keeps its current state.
  if (LockBtn != nullptr && rewardedVideoReady && rewardedVideoReady()) LockBtn->SetActive(true);
}

void GameUIManager::HideLockBtn() {
  if (LockBtn != nullptr) LockBtn->SetActive(false);
}

void GameUIManager::ShowUnlockUI() {
  if (unlockUIShow) unlockUIShow();
}

void GameUIManager::ShowSettingUI() {
  if (settingUIShow) settingUIShow();
}

void GameUIManager::ShowMissionUI() {
  if (missionUIShow) missionUIShow();
}

}  // namespace Vessik::Duovex
