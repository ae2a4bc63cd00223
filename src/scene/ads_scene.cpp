/*
 * Turns the list of promoted games into house ads and wires the ad components, the strip of games,
 * the skip window and the ad layouts into a board and screens that already exist. The list's text
 * feeds two consumers: HouseAdCatalogue parses it into ads, and BuildAdsScene hands it to the
 * strip's manager. One HouseAds object is shared by pointer between the driver, the banner,
 * interstitial and rewarded components and the view. Screens and board reach the ads through
 * callbacks that look the component up when called.
 */
#include "scene/ads_scene.hpp"

#include <fstream>
#include <sstream>

#include "engine/core/data_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "game/game_manager.hpp"
#include "game/missions/game_ui_manager.hpp"
#include "platform/local/house_ads.hpp"
#include "scene/ads_driver.hpp"
#include "scene/house_ads_view.hpp"
#include "services/app_button.hpp"
#include "services/app_parse_manager.hpp"
#include "services/bad.hpp"
#include "services/iad.hpp"
#include "services/rad.hpp"
#include "services/random_apps_manager.hpp"
#include "services/unlock_manager.hpp"
#include "ui/window_anime_manager.hpp"

namespace Vessik::Duovex {

namespace {

// Ad units of the house ads; a network's identifiers would go here.
constexpr const char* kBannerUnit = "house/banner";
// The interstitial and the rewarded component are both given these same three units.
constexpr const char* kHighUnit = "house/high";
constexpr const char* kMiddleUnit = "house/middle";
constexpr const char* kAllUnit = "house/all";

}  // namespace

// A failed read is logged here and returned as nothing, which HouseAdCatalogue and BuildAdsScene
// both accept, so the game starts without promoted games.
std::optional<std::string> ReadAppList(const std::filesystem::path& assetsDir, engine::Log& log) {
  const std::filesystem::path file = assetsDir / "apps.tsv";
  std::string error;
  auto text = engine::ReadDataFile(file, error);
  if (!text)
    log.WriteError("cannot read the cross-promotion list " + file.string() + " (" + error +
                   "); no games to promote");
  return text;
}

// Builds one ad for each parsed app, in the list's order, from its name, its icon's picture and
// its address.
std::vector<platform::HouseAd> HouseAdCatalogue(const std::optional<std::string>& appList,
                                                const std::filesystem::path& assetsDir) {
  std::vector<platform::HouseAd> catalogue;
  const Plus::AppParseManager parsed(appList);
  for (const Plus::AppInfo& app : parsed.GetAppList()) {
    catalogue.push_back({app.name, Plus::IconPicture(assetsDir, app.icon), app.aaddres});
  }
  return catalogue;
}

// `board.canvas` and `board.gameManager` must be set, as they are used without a test;
// `screens.builder` and `screens.gameUI` may be null. `ads` has to outlive the components, which
// keep its bare address. In the result `strip` can be null, while `unlockUI` is always a node.
AdsScene BuildAdsScene(engine::World& world, const BoardScene& board, const ScreensScene& screens,
                       platform::HouseAds& ads, std::optional<std::string> appList,
                       const std::filesystem::path& assetsDir) {
  AdsScene scene;
  engine::Node& canvas = *board.canvas;
  const std::filesystem::path dir = assetsDir / "ui";
  const std::shared_ptr<engine::UiLayoutBuilder> builder = screens.builder;
  // Gives null when there is no builder, so each caller below has to cope with a layout that is
  // not there.
  const auto build = [&](const char* file, engine::Node& parent) -> engine::Node* {
    return builder != nullptr ? builder->BuildFile(dir / file, parent) : nullptr;
  };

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

  // The overlay's skip control and the strip of the maker's games live in the overlay's bottom band.
  engine::Node* gameUI = screens.gameUI != nullptr ? &screens.gameUI->node() : &canvas;
  // The parent is chosen in steps: the band if it was built, else the game's overlay, else the
  // canvas. The lock button and the strip therefore always have somewhere to hang.
  engine::Node* band = build("above_banner.json", *gameUI);
  engine::Node* overlay = band != nullptr ? band : gameUI;
  engine::Node* lockButton = build("lock_button.json", *overlay);
  if (screens.gameUI != nullptr) {
    screens.gameUI->LockBtn = lockButton;
    // Captures nothing and tests the component on each call, so the overlay can ask at any time
    // and hears "not ready" while there is none.
    screens.gameUI->rewardedVideoReady = [] {
      return Plus::RAD::RADs != nullptr && Plus::RAD::RADs->HasLoadedVideo();
    };
    screens.gameUI->unlockUIShow = [] {
      if (UnlockManager::Instance != nullptr) UnlockManager::Instance->UIShow();
    };
  }
  scene.strip = build("app_strip.json", *overlay);
  engine::Node& apps = world.CreateNode("RandomAppsManager");
  apps.AddComponentWith<Plus::RandomAppsManager>([&](Plus::RandomAppsManager& m) {
    m.holder = scene.strip;
    // The text is moved out of the parameter, so `appList` must not be read after this point.
    m.textAsset = std::move(appList);
    m.assetsDir = assetsDir;
    m.buttonTemplate.name = "AppButton";
    // The builder and the path are captured by value because this function is kept in the template
    // and can run after BuildAdsScene has returned, when its locals are gone.
    m.buttonTemplate.build = [builder, file = dir / "app_button.json"](engine::Node& n) {
      n.AddComponent<engine::RectTransform>().Stretch();
      engine::Node* button = builder != nullptr ? builder->BuildFile(file, n) : nullptr;
      auto& app = n.AddComponent<Plus::AppButton>();
      // Without the layout the row still has its AppButton, only with no picture, label or button
      // linked to it.
      if (button == nullptr) return;
      if (engine::Node* icon = button->Find("Icon")) app.img = icon->GetComponent<engine::Image>();
      if (engine::Node* name = button->Find("Name")) app.text = name->GetComponent<engine::Label>();
      app.btn = button->GetComponent<engine::Button>();
      // The listener refers to the AppButton on the row's own node, under which the button was
      // built, so the two have to be removed together.
      if (app.btn != nullptr) app.btn->AddListener([&app] { app.OpenLinkNotice(); });
    };
  });

  // The skip window, a pop-up over the screens.
  engine::Node* unlock = build("unlock_ui.json", canvas);
  // A bare stretched node stands in for a missing layout, so the window's components and the list
  // of nodes kept above the banner still get a real node.
  if (unlock == nullptr) {
    unlock = &canvas.CreateChild("UnlockUI");
    unlock->AddComponent<engine::RectTransform>().Stretch();
  }
  auto& anime = unlock->AddComponent<WindowAnimeManager>();
  anime.MainUI = unlock->Find("Backdrop");
  anime.WindowUI = unlock->Find("Backdrop/Window");
  // The manager sits on the very node it is given as its window.
  unlock->AddComponentWith<UnlockManager>([&](UnlockManager& u) { u.UI = unlock; });
  scene.unlockUI = unlock;

  // What the house ads put on screen, over everything else.
  node.AddComponentWith<HouseAdsView>([&](HouseAdsView& v) {
    v.ads = &ads;
    // The three ad layouts are added to the canvas after the skip window, so they come later among
    // its children.
    v.banner = build("ad_banner.json", canvas);
    v.interstitial = build("ad_interstitial.json", canvas);
    v.rewarded = build("ad_rewarded.json", canvas);
    // The pop-ups too: a window centred on the whole screen would have its bottom controls (the language
    // panel's close) under a tablet's or a landscape screen's taller banner.
    v.keptAboveBanner = {canvas.Find("BoardArea"),
                         canvas.Find("MainUI"),
                         band,
                         canvas.Find("SettingUI"),
                         canvas.Find("TransUI"),
                         canvas.Find("MissionUI"),
                         canvas.Find("RateUI"),
                         canvas.Find("ShareUI"),
                         canvas.Find("LinkUI"),
                         unlock};
  });

  GameManager& g = *board.gameManager;
  // The board calls through these hooks and needs no knowledge of the ad components; a call made
  // while the component is absent does nothing.
  g.hooks.showInterstitialAd = [] {
    if (Plus::IAD::IADs != nullptr) Plus::IAD::IADs->ShowInterstitialAd();
  };
  g.hooks.randomShowCtrl = [] {
    if (Plus::RandomAppsManager::Instance != nullptr) Plus::RandomAppsManager::Instance->RandomShowCtrl();
  };
  return scene;
}

}  // namespace Vessik::Duovex
