#include "ui/setting_manager.hpp"

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/url_opener.hpp"
#include "game/game_manager.hpp"
#include "ui/trans_manager.hpp"
#include "ui/window_anime_manager.hpp"

namespace Vessik::Duovex {

thread_local SettingManager* SettingManager::Instance = nullptr;

namespace {

void SetGaming(bool gaming) {
  if (GameManager::self != nullptr) GameManager::self->isGaming = gaming;
}

}  // namespace

void SettingManager::Awake() {
  Instance = this;
  // These lambdas capture this, so they must not outlive the component: OnDestroy withdraws them.
  operations_.Serve(world().uiOperations(), "SettingManager",
                    {{"UIShow", [this] { UIShow(); }},
                     {"UIHide", [this] { UIHide(); }},
                     {"Home", [this] { Home(); }},
                     {"Replay", [this] { Replay(); }},
                     {"OpenRate", [this] { OpenRate(); }},
                     {"OpenTrans", [this] { OpenTrans(); }},
                     {"invite", [this] { invite(); }},
                     {"Brelt", [this] { Brelt(); }},
                     {"Facebook", [this] { Facebook(); }},
                     {"Twitter", [this] { Twitter(); }}});
}

void SettingManager::OnDestroy() {
  operations_.Withdraw();
  if (Instance == this) Instance = nullptr;
}

// A panel under a hidden parent counts as not shown, even when its own active flag is set.
bool SettingManager::shown() const { return UI != nullptr && UI->activeInHierarchy(); }

void SettingManager::UIShow() {
  if (UI != nullptr) UI->SetActive(true);
  if (anime != nullptr) anime->ShowWindowAnime();
  SetGaming(false);
}

void SettingManager::UIHide() {
  SetGaming(true);
  if (UI != nullptr) UI->SetActive(false);
}

void SettingManager::Home() {
  UIHide();
  if (world().uiOperations().Has(kHome)) world().uiOperations().Invoke(kHome);
}

void SettingManager::Replay() {
  UIHide();
  // Also during an outcome's flash: the player asked for this level again, so a clear or a skip whose
  // flash still runs is given up for one red flash and the same level built once more.
  if (GameManager::self != nullptr) GameManager::self->DOGameOver();
}

void SettingManager::OpenRate() {
  UIHide();
  engine::UiOperations& ops = world().uiOperations();
  if (ops.Has(kRateUIShow)) {
    ops.Invoke(kRateUIShow);
  } else {
    world().log().Write("no rate prompt in this build");
  }
}

void SettingManager::OpenTrans() {
  // UIHide sets isGaming to true and TransManager::UIShow sets it back to false. In the other
  // order, play input would be live under the language panel.
  UIHide();
  if (TransManager::instance != nullptr) TransManager::instance->UIShow();
}

void SettingManager::invite() {
  // The invitation's panel takes the settings panel's place rather than opening over it.
  if (shown()) UIHide();
  if (world().uiOperations().Has(kInvite)) world().uiOperations().Invoke(kInvite);
}

void SettingManager::Brelt() { world().urls().Open(breltAddress); }

void SettingManager::Facebook() { world().urls().Open(facebookAddress); }

void SettingManager::Twitter() { world().urls().Open(twitterAddress); }

}  // namespace Vessik::Duovex
