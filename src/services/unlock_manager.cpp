/*
 * Runs the skip window from its controls to the skipped level. WatchRewardVedio only starts the
 * video; UnlockNextLevel is the separate second step that changes the board. Showing and hiding go
 * through the WindowAnimeManager on this component's own node.
 */
#include "services/unlock_manager.hpp"

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "game/game_manager.hpp"
#include "services/rad.hpp"
#include "ui/window_anime_manager.hpp"

namespace Vessik::Duovex {

namespace {
constexpr int kMissionLevelsSkipped = 5;
}

thread_local UnlockManager* UnlockManager::Instance = nullptr;

void UnlockManager::Awake() {
  Instance = this;
  operations_.Serve(world().uiOperations(), "UnlockManager",
                    {{"UIShow", [this] { UIShow(); }},
                     {"UIHide", [this] { UIHide(); }},
                     {"WatchRewardVedio", [this] { WatchRewardVedio(); }}});
}

void UnlockManager::OnDestroy() {
  operations_.Withdraw();
  // A newer window may have taken Instance over, so only the current holder clears it.
  if (Instance == this) Instance = nullptr;
}

void UnlockManager::UIShow() {
  if (UI != nullptr) UI->SetActive(true);
  if (auto* anime = node().GetComponent<WindowAnimeManager>()) anime->ShowWindowAnime();
}

void UnlockManager::UIHide() {
  if (auto* anime = node().GetComponent<WindowAnimeManager>()) anime->HideWindowAnime();
}

void UnlockManager::WatchRewardVedio() {
  if (Plus::RAD::RADs == nullptr) return;
  // The mode is set first so that it is in place when the video call runs.
  Plus::RAD::RADs->mode = 0;
  Plus::RAD::RADs->ShowRewardBasedVideo();
}

void UnlockManager::UnlockNextLevel() {
  // Switched off directly, with no slide, and before the board check, so the window closes even
  // without a board.
  if (UI != nullptr) UI->SetActive(false);
  GameManager* board = GameManager::self;
  if (board == nullptr) return;
  board->LevelUnlocked();
  Notify(board->hooks.addMissionNum, kMissionLevelsSkipped);
}

}  // namespace Vessik::Duovex
