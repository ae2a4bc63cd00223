/*
 * Builds all the buttons up front, hidden, and afterwards only switches them and their holder on
 * or off. Awake reads the lock, parses the list and makes a button per entry; RandomShowCtrl then
 * rolls to show or hide the strip. The lock is tested there alone, so a direct RandomAppsShow
 * ignores it.
 */
#include "services/random_apps_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/services/kv_store.hpp"
#include "game/progress_keys.hpp"
#include "services/app_button.hpp"

namespace Vessik::Plus {

namespace {
constexpr int kLastLockedLevel = 30;  // the strip waits until the player has gone past this level
}

thread_local RandomAppsManager* RandomAppsManager::Instance = nullptr;

void RandomAppsManager::Awake() {
  Instance = this;
  SetLock();
  appsInfo = std::make_unique<AppParseManager>(textAsset);
  for (const AppInfo& entry : appsInfo->GetAppList()) CreateAppUI(entry);
}

void RandomAppsManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void RandomAppsManager::SetLock() {
  // A missing level counts as 1. Level 30 is still locked and 31 is not; the result is a snapshot
  // that stays until SetLock runs again.
  Locked = world().store().GetInt(Duovex::keys::kLevelPlayed, 1) <= kLastLockedLevel;
}

void RandomAppsManager::CreateAppUI(const AppInfo& info) {
  engine::Node& button = world().Instantiate(buttonTemplate);
  AppButton* app = button.GetComponent<AppButton>();
  if (app == nullptr) {
    world().log().WriteError("cross-promotion: the button template has no AppButton");
    button.Destroy();
    return;
  }
  // Must precede SetInfo, which looks the icon up in this folder.
  app->assetsDir = assetsDir;
  app->SetInfo(info);
  if (holder != nullptr) button.SetParent(holder, false);
  button.SetActive(false);
  uiList.push_back(app);
}

void RandomAppsManager::RandomShowCtrl() {
  if (Locked) return;
  const int r = world().random().Range(0, 3);
  world().log().Write("num:" + std::to_string(r));
  // A roll of 0 shows the strip; any other roll hides it, even if the previous restart had shown
  // it.
  if (r == 0) {
    RandomAppsShow();
  } else {
    RandomAppsHide();
  }
}

void RandomAppsManager::RandomAppsShow() {
  if (holder != nullptr) holder->SetActive(true);
  _showIcon(world().random().Range(0, static_cast<int>(uiList.size())));
}

void RandomAppsManager::RandomAppsHide() {
  if (holder != nullptr) holder->SetActive(false);
}

void RandomAppsManager::_showIcon(int index) {
  // Visits every button, so the one shown before is switched off in the same pass; with an empty
  // list nothing happens.
  for (std::size_t i = 0; i < uiList.size(); ++i) uiList[i]->node().SetActive(static_cast<int>(i) == index);
}

}  // namespace Vessik::Plus
