#pragma once
// The maker's services in the scene: the platform backends they talk to (owned by the session) and the
// service components, wired to the board's rate call.

#include <filesystem>
#include <functional>
#include <memory>

#include "scene/service_settings.hpp"

namespace engine {
class Analytics;
class AnalyticsSetup;
class DeviceIdentity;
class KeyValueStore;
class Log;
class Node;
class ReviewService;
class UrlOpener;
class World;
}  // namespace engine

namespace engine {
class LocalNotifications;
class ShareSheet;
class UiLayoutBuilder;
class Vibrator;
}  // namespace engine

namespace platform {
class PanelShareSheet;
}  // namespace platform

namespace Vessik::Plus {
class AnalyticsManager;
class Notification;
class RateUsManger;
class ShareManager;
}  // namespace Vessik::Plus

namespace Vessik::Duovex {

struct BoardScene;
struct ScreensScene;
class WindowAnimeManager;

// A pop-up layout built on top of everything so far; an empty node of the same name where the file is
// unusable (the build already said why), so the components still find their node.
engine::Node& BuildPopup(engine::UiLayoutBuilder& builder, const std::filesystem::path& file,
                         engine::Node& canvas, const char* name);
// The pop-up's opening and closing animation, on its backdrop and window.
WindowAnimeManager& AddWindowAnime(engine::Node& popup);

struct ServiceBackends {
  ServiceBackends();
  ~ServiceBackends();
  std::unique_ptr<engine::ReviewService> review;
  std::unique_ptr<engine::UrlOpener> storeLinks;  // the desktop's opener, store-app links made web pages
  std::unique_ptr<engine::LocalNotifications> notifications;
  // At quit: the reminders still pending go to whatever shows them once the game is gone; may be empty.
  std::function<void()> handOverReminders;
  std::unique_ptr<engine::AnalyticsSetup> analyticsSetup;
  std::unique_ptr<engine::DeviceIdentity> device;
  std::unique_ptr<engine::ShareSheet> shareSheet;
  std::unique_ptr<engine::Vibrator> vibrator;       // null: the device cannot vibrate (no haptics, no switch)
  platform::PanelShareSheet* sharePanel = nullptr;  // shareSheet, when it is the desktop's panel of our own
};

struct BackendPlaces {
  std::filesystem::path assetsDir;
  std::filesystem::path dataDir;  // empty: none
  engine::Analytics* events = nullptr;
  engine::UrlOpener* urls = nullptr;  // the desktop's opener; null: addresses are only logged
  // A game on the player's desktop reaches the desktop (notifications, browser, pictures folder); a
  // headless run or a test touches nothing outside its data folder.
  bool desktop = false;
};

// The backends of the platform the game is built for (the desktop's or the browser's). They live as long as
// the world; `world` must outlive them.
std::unique_ptr<ServiceBackends> MakeServiceBackends(engine::World& world, engine::KeyValueStore& store,
                                                     engine::Log& log, const ServiceSettings& settings,
                                                     const BackendPlaces& places);
// The backends alike on every platform (the review through the game's own window, store links through
// the page or desktop opener, analytics start-up); MakeServiceBackends adds the platform's own.
std::unique_ptr<ServiceBackends> MakeSharedBackends(engine::World& world, const ServiceSettings& settings,
                                                    const BackendPlaces& places);
// The platform's own share window over `canvas`, where sharing needs one of ours ("ShareUI" on a desktop).
void BuildSharePanel(engine::UiLayoutBuilder& builder, const std::filesystem::path& uiDir,
                     engine::Node& canvas, ServiceBackends& backends);

struct ServicesScene {
  Plus::RateUsManger* rate = nullptr;
  Plus::Notification* notification = nullptr;
  Plus::AnalyticsManager* analytics = nullptr;
  Plus::ShareManager* share = nullptr;
};

// Adds the service components and their windows (rate, share) while the world is loading, after the board
// and the screens; the settings panel gains its share control and reminders switch.
ServicesScene BuildServicesScene(engine::World& world, const ServiceSettings& settings,
                                 ServiceBackends& backends, BoardScene& board, const ScreensScene& screens,
                                 const std::filesystem::path& assetsDir);

}  // namespace Vessik::Duovex
