#include "scene/services_scene.hpp"

#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "game/game_manager.hpp"
#include "platform/desktop/desktop_analytics_setup.hpp"
#include "platform/desktop/desktop_notifications.hpp"
#include "platform/desktop/desktop_url_opener.hpp"
#include "platform/desktop/machine_device_id.hpp"
#include "platform/desktop/panel_share_sheet.hpp"
#include "platform/desktop/store_review.hpp"
#include "scene/board_scene.hpp"
#include "services/analytics_manager.hpp"
#include "services/notification.hpp"
#include "services/rate_us_manger.hpp"
#include "services/share_manager.hpp"

namespace Vessik::Duovex {

namespace {

// Off the desktop an address is only logged: a test pressing the store button opens no browser.
class LoggingUrlOpener : public engine::UrlOpener {
 public:
  explicit LoggingUrlOpener(engine::Log& log) : log_(log) {}
  bool OpenUrl(std::string_view url) override {
    log_.Write("not on a desktop; not opening " + std::string(url));
    return false;
  }

 private:
  engine::Log& log_;
};

engine::Button& AddButton(engine::Node& parent, const std::string& name, std::function<void()> action) {
  engine::Node& n = parent.CreateChild(name);
  n.AddComponent<engine::RectTransform>();
  auto& button = n.AddComponent<engine::Button>();
  button.AddListener(std::move(action));
  return button;
}

}  // namespace

ServiceBackends::ServiceBackends() = default;
ServiceBackends::~ServiceBackends() = default;

std::unique_ptr<ServiceBackends> MakeServiceBackends(engine::World& world, engine::KeyValueStore& store,
                                                     engine::Log& log, const ServiceSettings& settings,
                                                     const BackendPlaces& places) {
  auto b = std::make_unique<ServiceBackends>();
  b->review = std::make_unique<platform::DesktopReviewService>(world);
  if (places.desktop) {
    b->urlOpener = std::make_unique<platform::DesktopUrlOpener>(log, settings.storeWebPage);
  } else {
    b->urlOpener = std::make_unique<LoggingUrlOpener>(log);
  }
  platform::DesktopNotificationsOptions reminders;
  if (places.desktop) reminders = platform::DesktopNotificationsOptions::FromEnvironment();
  reminders.appName = settings.reminderAppName;
  reminders.icon = settings.reminderIcon;
  b->notifications = std::make_unique<platform::DesktopNotifications>(log, std::move(reminders));
  b->analyticsSetup = std::make_unique<platform::DesktopAnalyticsSetup>(world, places.events, places.dataDir);
  b->device = std::make_unique<platform::MachineDeviceIdentity>(store, settings.deviceAppId);
  platform::PanelShareSheet::Settings share;
  share.assetsDir = places.assetsDir;
  if (places.desktop) {
    share.picturesFolder = platform::PicturesFolder();
  } else if (!places.dataDir.empty()) {
    share.picturesFolder = places.dataDir / "pictures";
  }
  share.pictureStem = settings.pictureName;
  share.mailSubject = settings.mailSubject;
  b->shareSheet = std::make_unique<platform::PanelShareSheet>(log, std::move(share));
  return b;
}

ServicesScene BuildServicesScene(engine::World& world, const ServiceSettings& settings,
                                 ServiceBackends& backends, BoardScene& board) {
  ServicesScene scene;
  engine::Node& services = world.CreateNode("Services");

  // The rate window. Its buttons: the store page, later, never again.
  engine::Node& window = board.canvas->CreateChild("RateUI");
  window.AddComponent<engine::RectTransform>().Stretch();
  window.SetActive(false);
  engine::Node& rateNode = services.CreateChild("RateUsManger");
  AddButton(window, "BtnNow", [] {
    if (Plus::RateUsManger::instance != nullptr) Plus::RateUsManger::instance->OpenUrl();
  });
  AddButton(window, "BtnLater", [] {
    if (Plus::RateUsManger::instance != nullptr) Plus::RateUsManger::instance->RateUIHide();
  });
  engine::Button& never = AddButton(window, "BtnNever", [] {
    if (Plus::RateUsManger::instance != nullptr) Plus::RateUsManger::instance->NeverShow();
  });
  scene.rate = &rateNode.AddComponentWith<Plus::RateUsManger>([&](Plus::RateUsManger& r) {
    r.RateUI = &window;
    r.NeverBtn = &never.node();
    r.Link = settings.rateLink;
    r.review = backends.review.get();
    r.urlOpener = backends.urlOpener.get();
  });
  board.gameManager->hooks.rateUIAutoShow = [] {
    if (Plus::RateUsManger::instance != nullptr) Plus::RateUsManger::instance->RateUIAutoShow();
  };

  scene.notification =
      &services.CreateChild("Notification").AddComponentWith<Plus::Notification>([&](Plus::Notification& n) {
        n.service = backends.notifications.get();
      });

  engine::Node& analyticsNode = services.CreateChild("AnalyticsManager");
  scene.analytics = &analyticsNode.AddComponentWith<Plus::AnalyticsManager>([&](Plus::AnalyticsManager& a) {
    a.analytics = backends.analyticsSetup.get();
    a.device = backends.device.get();
  });
  services.CreateChild("IDFA").AddComponent<Plus::IDFA>();

  engine::Node& shareNode = services.CreateChild("ShareManager");
  scene.share = &shareNode.AddComponentWith<Plus::ShareManager>([&](Plus::ShareManager& s) {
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
