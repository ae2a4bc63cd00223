// The services' backends in a browser: links open in a new tab (the page's URL opener), sharing goes to
// the browser's share sheet or the clipboard, reminders are not available, house ads and analytics are the
// desktop's own.
#include "engine/local_notifications.hpp"
#include "engine/share_sheet.hpp"
#include "platform/desktop/desktop_analytics_setup.hpp"
#include "platform/desktop/store_link_opener.hpp"
#include "platform/desktop/store_review.hpp"
#include "platform/web/browser_device_id.hpp"
#include "platform/web/browser_reminders.hpp"
#include "platform/web/browser_share_sheet.hpp"
#include "scene/services_scene.hpp"

namespace Vessik::Duovex {

std::unique_ptr<ServiceBackends> MakeServiceBackends(engine::World& world, engine::KeyValueStore& store,
                                                     engine::Log& log, const ServiceSettings& settings,
                                                     const BackendPlaces& places) {
  auto b = std::make_unique<ServiceBackends>();
  b->review = std::make_unique<platform::DesktopReviewService>(world);
  if (places.urls != nullptr)
    b->storeLinks = std::make_unique<platform::StoreLinkOpener>(*places.urls, settings.storeWebPage);
  b->notifications = std::make_unique<platform::web::BrowserReminders>(log);
  b->analyticsSetup = std::make_unique<platform::DesktopAnalyticsSetup>(world, places.events, places.dataDir);
  b->device = std::make_unique<platform::web::BrowserDeviceIdentity>(store);
  b->shareSheet = std::make_unique<platform::web::BrowserShareSheet>(log, places.assetsDir);
  return b;
}

// The browser's share sheet is the browser's own: no window of ours.
void BuildSharePanel(engine::UiLayoutBuilder&, const std::filesystem::path&, engine::Node&,
                     ServiceBackends&) {}

}  // namespace Vessik::Duovex
