// The end of a level, the flashes, the restart, and the application's lifecycle.
#include <algorithm>

#include "engine/core/node.hpp"
#include "engine/core/sprite.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/tween/tween.hpp"
#include "game/data_manager.hpp"
#include "game/game_manager.hpp"
#include "game/progress_keys.hpp"

namespace Vessik::Duovex {

namespace {
constexpr float kFlashIn = 0.1f;
constexpr float kFailFlashDelay = 0.033333335f;  // the red flash starts one thirtieth of a second late
constexpr float kFlashHold = 0.3f;
constexpr float kFlashOut = 0.3f;
constexpr float kFlashEnd = 0.4f;  // after the fade back begins; 0.7 s from the start of the flash
constexpr int kFirstLevelWithInterstitial = 11;
}  // namespace

// Ends the level as lost. KillAll has to come before DOColorFail, because the flash and the
// delayed restart are tweens too and would be killed with the rest.
void GameManager::GameOver() {
  if (side_) {
    Notify(side_->failed);
  } else {
    failCount += 1;
    UsingData_fail();
  }
  ShowAds();
  world().tweens().KillAll(false);
  // Ends a shot still in flight; on landing, ShootDot would set canShoot back to true.
  StopAllRoutines();
  Notify(hooks.playFailSound);
  canShoot = false;
  isGameOver = true;
  DOColorFail([this] { RestartLevel(false); });
}

void GameManager::DOGameOver() { GameOver(); }

// ShootDot calls this from inside its own routine and still runs its last lines afterwards. The
// routines are stopped later, when CreateGame builds the next board.
void GameManager::LevelCleared() {
  if (!side_) failCount = 0;
  ShowAds();
  world().tweens().KillAll(false);
  Notify(hooks.playPassSound);
  canShoot = false;
  isGameOver = true;
  DOColorSuccess([this] { RestartLevel(true); });
}

// Goes on to the next level as a clear does, but without ShowAds. With failCount back at 0,
// CreateGame hides the skip button again.
void GameManager::LevelUnlocked() {
  failCount = 0;
  world().tweens().KillAll(false);
  Notify(hooks.playPassSound);
  canShoot = false;
  isGameOver = true;
  DOColorSuccess([this] { RestartLevel(true); });
}

std::vector<engine::SpriteRenderer*> GameManager::allSprites() const {
  std::vector<engine::SpriteRenderer*> sprites;
  world().ForEachActive<engine::SpriteRenderer>([&](engine::SpriteRenderer& s) { sprites.push_back(&s); });
  return sprites;
}

void GameManager::DOColorFlash(engine::Color color, float delay, std::function<void()> callback) {
  canShoot = false;
  engine::TweenManager& tweens = world().tweens();
  const auto tint = [&tweens](engine::SpriteRenderer* s, engine::Color to, float duration) {
    return tweens.To(
        s, [s] { return s->color; }, [s](engine::Color c) { s->color = c; }, to, duration);
  };
  for (engine::SpriteRenderer* s : allSprites()) tint(s, color, kFlashIn).SetEase(1).SetDelay(delay);
  // The fade back and the callback run in real time, so a paused game still finishes its flash.
  tweens.DelayedCall(
      kFlashHold,
      [this, tint, callback = std::move(callback)] {
        // The sprites are collected again here, so one that became active during the hold fades as
        // well, and the first list is not used after the wait.
        for (engine::SpriteRenderer* s : allSprites()) tint(s, BackgroundColor, kFlashOut).SetEase(1);
        if (callback) world().tweens().DelayedCall(kFlashEnd, callback, true);
      },
      true);
}

void GameManager::DOColorFail(std::function<void()> callback) {
  Notify(hooks.outcomeFlash, false);
  DOColorFlash(FailColor, kFailFlashDelay, std::move(callback));
}

void GameManager::DOColorSuccess(std::function<void()> callback) {
  Notify(hooks.outcomeFlash, true);
  DOColorFlash(SuccessColor, 0.0f, std::move(callback));
}

// Runs when the flash is over. For a cleared side level it returns early: isGameOver stays true
// and canShoot false, so taps do nothing on the standing board.
void GameManager::RestartLevel(bool cleared) {
  if (side_ && cleared) {
    Notify(side_->cleared);
    return;
  }
  if (cleared) {
    // Must precede SetLevelPlayed and CreateGame. Clearing level 12 logs "level12", stores 13, and
    // CreateGame then moves UsingDataNum to 13, so OnclickedPlay logs "start13".
    UsingData_pass();
    Rate();
    SetLevelPlayed(levelPlayed() + 1);
    // The highest level never drops: replaying 5 with 9 reached stores 6 as played and keeps 9.
    SetLevel(std::max(level(), levelPlayed()));
  }
  CleanMemory();
  // Empties the holders that CreateGame fills, so the two cannot change places.
  CleanDots();
  CreateGame();
  OnclickedPlay();
  Notify(hooks.randomShowCtrl);
}

void GameManager::Rate() { Notify(hooks.rateUIAutoShow); }

// Needs a board from CreateGame, which leaves isGameOver true and sets the directions and speeds
// that LaunchRotateCircle uses. A `success` left true from the last board would make the first
// landing count as a clear.
void GameManager::OnclickedPlay() {
  if (side_) {
    Notify(side_->started);
  } else {
    UsingData_start();
  }
  world().time().targetFrameRate = 60;
  world().ReleaseUnusedAssets();
  canShoot = true;
  success = false;
  isGameOver = false;
  LaunchRotateCircle();
}

void GameManager::PlaySideLevel(SideLevel side) {
  // Set first, since CreateGame and OnclickedPlay both choose the side level's board and hooks by
  // it.
  side_ = std::move(side);
  world().tweens().KillAll(false);
  StopAllRoutines();
  CleanMemory();
  CleanDots();
  CreateGame();
  OnclickedPlay();
}

void GameManager::EndSideLevel() {
  if (!side_) return;
  // Cleared before CreateGame, which would otherwise build the side level again. OnclickedPlay is
  // not called, so the numbered board stands still and refuses taps.
  side_.reset();
  // As at an outcome: the side level's turns, slides, flash and pending restart all go.
  world().tweens().KillAll(false);
  StopAllRoutines();
  canShoot = false;
  isGameOver = true;
  CleanMemory();
  CleanDots();
  CreateGame();
}

// Reads the stored level before RestartLevel moves it on: an outcome on level 10 shows nothing,
// one on level 11 does. An empty store counts as level 1.
void GameManager::ShowAds() {
  if (world().store().GetInt(keys::kLevelPlayed, 1) >= kFirstLevelWithInterstitial) {
    Notify(hooks.showInterstitialAd);
  }
}

void GameManager::PassLevel() { world().store().SetInt(keys::kLevelPlayed, 1199); }

void GameManager::InterGameUIHide() {
  if (engine::Node* overlay = world().Find("InterGameUI")) overlay->SetActive(false);
}

void GameManager::OnApplicationPause(bool paused) {
  world().ReleaseUnusedAssets();
  // Resuming sets the scale to 1 whatever it was before the pause.
  world().time().timeScale = paused ? 0.0f : 1.0f;
}

void GameManager::OnApplicationQuit() { world().store().Flush(); }

// UsingDataNum is the number CreateGame read for this board, so start, fail and pass of one board
// carry the same number.
void GameManager::UsingData_start() {
  const std::string n = std::to_string(UsingDataNum);
  world().log().Write("关卡开始" + n);
  if (DataManager::instance != nullptr) DataManager::instance->DataUpload("start" + n);
}

void GameManager::UsingData_fail() {
  const std::string n = std::to_string(UsingDataNum);
  world().log().Write("关卡失败" + n);
  Notify(hooks.addMissionNum, 4);
  if (DataManager::instance != nullptr) DataManager::instance->DataUpload("fail" + n);
}

void GameManager::UsingData_pass() {
  const std::string n = std::to_string(UsingDataNum);
  world().log().Write("关卡胜利" + n);
  for (int mission = 0; mission < 3; ++mission) Notify(hooks.setMissionNum, mission, UsingDataNum);
  Notify(hooks.addMissionNum, 3);
  if (DataManager::instance != nullptr) DataManager::instance->DataUpload("level" + n);
}

}  // namespace Vessik::Duovex
