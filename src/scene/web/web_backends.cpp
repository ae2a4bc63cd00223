// The services' backends in a browser: links open in a new tab (the page's URL opener), sharing goes to
// the browser's share sheet or the clipboard, a phone vibrates through the Vibration API, reminders are not
// available (and have no switch), house ads and analytics are the desktop's own.
#include "engine/services/local_notifications.hpp"
#include "engine/services/share_sheet.hpp"
#include "platform/web/browser_device_id.hpp"
#include "platform/web/browser_reminders.hpp"
#include "platform/web/browser_share_sheet.hpp"
#include "platform/web/browser_vibrator.hpp"
#include "scene/services_scene.hpp"

namespace Vessik::Duovex {

std::unique_ptr<ServiceBackends> MakeServiceBackends(engine::World& world, engine::KeyValueStore& store,
                                                     engine::Log& log, const ServiceSettings& settings,
                                                     const BackendPlaces& places) {
  std::unique_ptr<ServiceBackends> b = MakeSharedBackends(world, settings, places);
  b->notifications = std::make_unique<platform::web::BrowserReminders>(log);
  b->device = std::make_unique<platform::web::BrowserDeviceIdentity>(store);
  b->shareSheet = std::make_unique<platform::web::BrowserShareSheet>(log, places.assetsDir);
  b->vibrator = platform::web::BrowserVibrator::IfAvailable();
  return b;
}

// The browser's share sheet is the browser's own: no window of ours.
void BuildSharePanel(engine::UiLayoutBuilder&, const std::filesystem::path&, engine::Node&,
                     ServiceBackends&) {}

}  // namespace Vessik::Duovex
