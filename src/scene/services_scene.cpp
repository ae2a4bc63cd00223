/*
 * Creates the service components, hands them the platform backends and the settings, and ties them
 * to the board and the settings panel. MakeSharedBackends fills the backends common to the
 * platforms, and BuildServicesScene then passes them on as raw pointers, so the ServiceBackends
 * must outlive the components. Optional features hang on what is there: a null vibrator or
 * notification backend leaves out its switch. The board calls back through its hooks, which are
 * set or wrapped here.
 */
#include "scene/services_scene.hpp"

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/analytics_setup.hpp"
#include "engine/services/device_identity.hpp"
#include "engine/services/local_notifications.hpp"
#include "engine/services/review.hpp"
#include "engine/services/share_sheet.hpp"
#include "engine/services/url_opener.hpp"
#include "engine/services/vibrator.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "game/game_manager.hpp"
#include "platform/local/desktop_analytics_setup.hpp"
#include "platform/local/store_link_opener.hpp"
#include "platform/local/store_review.hpp"
#include "scene/board_scene.hpp"
#include "scene/screens_scene.hpp"
#include "services/analytics_manager.hpp"
#include "services/notification.hpp"
#include "services/rate_us_manger.hpp"
#include "services/share_manager.hpp"
#include "ui/haptics.hpp"
#include "ui/setting_toggles.hpp"
#include "ui/window_anime_manager.hpp"

namespace Vessik::Duovex {

// The controls are looked up by path below the pop-up. The empty node that BuildPopup falls back
// to has no Backdrop, so a caller has to test MainUI before relying on the animation, as
// BuildServicesScene does.
WindowAnimeManager& AddWindowAnime(engine::Node& popup) {
  auto& anime = popup.AddComponent<WindowAnimeManager>();
  anime.MainUI = popup.Find("Backdrop");
  anime.WindowUI = popup.Find("Backdrop/Window");
  return anime;
}

// The fallback node gets a stretched RectTransform, so it still has a place in the canvas layout
// and components can be added to it as to a built window.
engine::Node& BuildPopup(engine::UiLayoutBuilder& builder, const std::filesystem::path& file,
                         engine::Node& canvas, const char* name) {
  if (engine::Node* built = builder.BuildFile(file, canvas)) return *built;
  engine::Node& empty = canvas.CreateChild(name);
  empty.AddComponent<engine::RectTransform>().Stretch();
  return empty;
}

// The constructor and destructor are defined here because the header only forward-declares the
// backend types, and unique_ptr needs the complete type to delete its object.
ServiceBackends::ServiceBackends() = default;
ServiceBackends::~ServiceBackends() = default;

// Sets only review, storeLinks and analyticsSetup. The other pointers stay null until
// MakeServiceBackends fills them, and storeLinks stays null as well when `places` has no URL
// opener.
std::unique_ptr<ServiceBackends> MakeSharedBackends(engine::World& world, const ServiceSettings& settings,
                                                    const BackendPlaces& places) {
  auto b = std::make_unique<ServiceBackends>();
  b->review = std::make_unique<platform::DesktopReviewService>(world);
  if (places.urls != nullptr)
    b->storeLinks = std::make_unique<platform::StoreLinkOpener>(*places.urls, settings.storeWebPage);
  b->analyticsSetup = std::make_unique<platform::DesktopAnalyticsSetup>(world, places.events, places.dataDir);
  return b;
}

namespace {

// The play cues felt through the vibrator, beside what the board already does at each of them.
void BuildHaptics(engine::World& world, engine::UiLayoutBuilder& builder, const std::filesystem::path& ui,
                  engine::Node* extras, engine::Vibrator& vibrator, BoardScene& board,
                  const ScreensScene& screens) {
  Haptics& haptics =
      world.CreateNode("Haptics").AddComponentWith<Haptics>([&](Haptics& h) { h.vibrator = &vibrator; });
  // The switch needs both the panel's Extras node and the toggles component. Without them the cues
  // below are still wired up.
  if (extras != nullptr && screens.toggles != nullptr) {
    engine::Node* button = builder.BuildFile(ui / "haptics_button.json", *extras);
    screens.toggles->toggles.push_back({"Haptics", kHapticsKey, 1, button, nullptr});
  }
  if (board.gameManager == nullptr) return;
  BoardHooks& hooks = board.gameManager->hooks;
  // The earlier hook is moved into the new one before the assignment, so the chain calls the old
  // function and not itself. It runs first, then the vibration. The test is needed because calling
  // an empty std::function throws. Each further call of BuildHaptics would add another layer and
  // play the cue once more.
  hooks.dotsLanded = [landed = std::move(hooks.dotsLanded), &haptics](DotManager* bottom, DotManager* top) {
    if (landed) landed(bottom, top);
    haptics.Play(Haptics::Cue::Landed);
  };
  hooks.outcomeFlash = [flash = std::move(hooks.outcomeFlash), &haptics](bool cleared) {
    if (flash) flash(cleared);
    haptics.Play(cleared ? Haptics::Cue::Cleared : Haptics::Cue::Failed);
  };
}

}  // namespace

// The canvas and the builder are dereferenced without a test, so both must be set. The screens
// have to be built already, since the settings window is looked up by its path in the canvas.
ServicesScene BuildServicesScene(engine::World& world, const ServiceSettings& settings,
                                 ServiceBackends& backends, BoardScene& board, const ScreensScene& screens,
                                 const std::filesystem::path& assetsDir) {
  ServicesScene scene;
  engine::Node& canvas = *board.canvas;
  const std::filesystem::path ui = assetsDir / "ui";
  engine::UiLayoutBuilder& builder = *screens.builder;

  engine::Node& services = world.CreateNode("Services");
  scene.notification =
      &services.CreateChild("Notification").AddComponentWith<Plus::Notification>([&](Plus::Notification& n) {
        n.service = backends.notifications.get();
      });
  // The settings panel's further controls: sharing, the reminders switch where reminders can be shown,
  // and the vibration switch where the device can vibrate.
  engine::Node* extras = canvas.Find("SettingUI/Backdrop/Window/Extras");
  // Without the Extras node the panel gains no controls, but the windows and service components
  // below are still built.
  if (extras != nullptr) builder.BuildFile(ui / "share_button.json", *extras);
  if (extras != nullptr && backends.notifications != nullptr && backends.notifications->available()) {
    engine::Node* reminders = builder.BuildFile(ui / "reminders_button.json", *extras);
    if (screens.toggles != nullptr) {
      // The callback copies the notification pointer rather than referring to `scene`, which is a
      // local returned by value and gone by the time the switch is used.
      screens.toggles->toggles.push_back(
          {"Reminders", Plus::kRemindersKey, 1, reminders, [notification = scene.notification](bool on) {
             // Nothing stays scheduled once reminders are off.
             if (!on) notification->CleanNotification();
           }});
    }
  }
  if (backends.vibrator != nullptr)
    BuildHaptics(world, builder, ui, extras, *backends.vibrator, board, screens);

  // The rate window, with its controller and animation on the window's own object.
  engine::Node& rateUI = BuildPopup(builder, ui / "rate_ui.json", canvas, "RateUI");
  // Added before the controller, whose setup below takes its address.
  WindowAnimeManager& rateAnime = AddWindowAnime(rateUI);
  scene.rate = &rateUI.AddComponentWith<Plus::RateUsManger>([&](Plus::RateUsManger& r) {
    r.RateUI = &rateUI;
    r.NeverBtn = rateUI.Find("Backdrop/Window/BtnNever");
    r.Link = settings.rateLink;
    r.review = backends.review.get();
    // Left null when the window has no Backdrop, so the controller is not given an animation
    // without a target.
    r.anime = rateAnime.MainUI != nullptr ? &rateAnime : nullptr;
  });
  // Holds no pointer to the window: the current instance is looked up at each call, and nothing
  // happens while there is none.
  board.gameManager->hooks.rateUIAutoShow = [] {
    if (Plus::RateUsManger::instance != nullptr) Plus::RateUsManger::instance->RateUIAutoShow();
  };

  // Each platform supplies its own version, and the browser's does nothing. It receives the
  // backends as non-const, so it runs before the share manager takes the share sheet from them.
  BuildSharePanel(builder, ui, canvas, backends);

  scene.analytics = &services.CreateChild("AnalyticsManager")
                         .AddComponentWith<Plus::AnalyticsManager>([&](Plus::AnalyticsManager& a) {
                           a.analytics = backends.analyticsSetup.get();
                           a.device = backends.device.get();
                         });
  services.CreateChild("IDFA").AddComponent<Plus::IDFA>();
  scene.share =
      &services.CreateChild("ShareManager").AddComponentWith<Plus::ShareManager>([&](Plus::ShareManager& s) {
        s.image = settings.shareImage;
        s.Gurl = settings.Gurl;
        s.GAppID = settings.GAppID;
        s.Aurl = settings.Aurl;
        s.AAppID = settings.AAppID;
        s.shareSheet = backends.shareSheet.get();
      });
  services.CreateChild("CaptureScreenshot").AddComponent<Plus::CaptureScreenshot>();
  return scene;
}

}  // namespace Vessik::Duovex
