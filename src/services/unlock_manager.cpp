#include "services/unlock_manager.hpp"

#include "engine/node.hpp"
#include "game/game_manager.hpp"
#include "services/rad.hpp"

namespace Vessik::Duovex {

namespace {
constexpr int kMissionLevelsSkipped = 5;
}

thread_local UnlockManager* UnlockManager::Instance = nullptr;

void UnlockManager::Awake() { Instance = this; }

void UnlockManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void UnlockManager::UIShow() {
  if (UI != nullptr) UI->SetActive(true);
}

void UnlockManager::UIHide() {
  if (UI != nullptr) UI->SetActive(false);
}

void UnlockManager::WatchRewardVedio() {
  if (Plus::RAD::RADs == nullptr) return;
  Plus::RAD::RADs->mode = 0;
  Plus::RAD::RADs->ShowRewardBasedVideo();
}

void UnlockManager::UnlockNextLevel() {
  if (UI != nullptr) UI->SetActive(false);
  GameManager* board = GameManager::self;
  if (board == nullptr) return;
  board->LevelUnlocked();
  Notify(board->hooks.addMissionNum, kMissionLevelsSkipped);
}

}  // namespace Vessik::Duovex
