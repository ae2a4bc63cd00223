#include "scene/services_scene.hpp"

#include <fstream>
#include <sstream>

#include "engine/log.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "game/game_manager.hpp"
#include "platform/desktop/house_ads.hpp"
#include "scene/ads_driver.hpp"
#include "services/app_button.hpp"
#include "services/app_parse_manager.hpp"
#include "services/bad.hpp"
#include "services/iad.hpp"
#include "services/rad.hpp"
#include "services/random_apps_manager.hpp"
#include "services/unlock_manager.hpp"

namespace Vessik::Duovex {

namespace {

// Ad units of the house ads; a network's identifiers would go here.
constexpr const char* kBannerUnit = "house/banner";
constexpr const char* kHighUnit = "house/high";
constexpr const char* kMiddleUnit = "house/middle";
constexpr const char* kAllUnit = "house/all";

}  // namespace

std::optional<std::string> ReadAppList(const std::filesystem::path& assetsDir, engine::Log& log) {
  const std::filesystem::path file = assetsDir / "apps.tsv";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log.WriteError("cannot read the cross-promotion list " + file.string() + "; no games to promote");
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<platform::HouseAd> HouseAdCatalogue(const std::optional<std::string>& appList,
                                                const std::filesystem::path& assetsDir) {
  std::vector<platform::HouseAd> catalogue;
  const Plus::AppParseManager parsed(appList);
  for (const Plus::AppInfo& app : parsed.GetAppList()) {
    catalogue.push_back({app.name, Plus::IconPicture(assetsDir, app.icon), app.aaddres});
  }
  return catalogue;
}

ServicesScene BuildServicesScene(engine::World& world, const BoardScene& board, platform::HouseAds& ads,
                                 std::optional<std::string> appList, const std::filesystem::path& assetsDir) {
  ServicesScene scene;
  engine::Node& node = world.CreateNode("Ads");
  node.AddComponent<AdsDriver>().ads = &ads;
  node.AddComponentWith<Plus::BAD>([&](Plus::BAD& b) {
    b.ads = &ads;
    b.adUnitId = kBannerUnit;
  });
  node.AddComponentWith<Plus::IAD>([&](Plus::IAD& i) {
    i.ads = &ads;
    i.adUnitIdHigh = kHighUnit;
    i.adUnitIdMiddle = kMiddleUnit;
    i.adUnitIdAll = kAllUnit;
  });
  node.AddComponentWith<Plus::RAD>([&](Plus::RAD& r) {
    r.ads = &ads;
    r.adUnitIdHigh = kHighUnit;
    r.adUnitIdMiddle = kMiddleUnit;
    r.adUnitIdAll = kAllUnit;
  });

  engine::Node& unlock = board.canvas->CreateChild("UnlockUI");
  unlock.AddComponent<engine::RectTransform>().Stretch();
  unlock.AddComponentWith<UnlockManager>([&](UnlockManager& u) { u.UI = &unlock; });
  unlock.SetActive(false);
  scene.unlockUI = &unlock;

  engine::Node& strip = board.canvas->CreateChild("RandomApps");
  strip.AddComponent<engine::RectTransform>();
  strip.SetActive(false);
  scene.strip = &strip;
  engine::Node& apps = world.CreateNode("RandomAppsManager");
  apps.AddComponentWith<Plus::RandomAppsManager>([&](Plus::RandomAppsManager& m) {
    m.holder = &strip;
    m.textAsset = std::move(appList);
    m.assetsDir = assetsDir;
    m.buttonTemplate.name = "AppButton";
    m.buttonTemplate.build = [](engine::Node& button) {
      button.AddComponent<engine::RectTransform>();
      auto& image = button.AddComponent<engine::Image>();
      auto& label = button.CreateChild("Name").AddComponent<engine::Label>();
      auto& tap = button.AddComponent<engine::Button>();
      auto& app = button.AddComponentWith<Plus::AppButton>([&](Plus::AppButton& a) {
        a.img = &image;
        a.text = &label;
        a.btn = &tap;
      });
      tap.AddListener([&app] { app.OpenLinkNotice(); });
    };
  });

  GameManager& g = *board.gameManager;
  g.hooks.showInterstitialAd = [] {
    if (Plus::IAD::IADs != nullptr) Plus::IAD::IADs->ShowInterstitialAd();
  };
  g.hooks.randomShowCtrl = [] {
    if (Plus::RandomAppsManager::Instance != nullptr) Plus::RandomAppsManager::Instance->RandomShowCtrl();
  };
  return scene;
}

}  // namespace Vessik::Duovex
