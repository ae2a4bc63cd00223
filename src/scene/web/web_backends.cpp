// The services' backends in a browser: links open in a new tab (the page's URL opener), sharing goes to
// the browser's share sheet or the clipboard, a phone vibrates through the Vibration API, reminders are not
// available (and have no switch), house ads and analytics are the desktop's own; the fonts are the set
// packed with the page.
#include "engine/services/local_notifications.hpp"
#include "engine/services/share_sheet.hpp"
#include "platform/web/browser_device_id.hpp"
#include "platform/web/browser_reminders.hpp"
#include "platform/web/browser_share_sheet.hpp"
#include "platform/web/browser_vibrator.hpp"
#include "platform/web/bundled_font_library.hpp"
#include "scene/fonts.hpp"
#include "scene/services_scene.hpp"

namespace Vessik::Duovex {

std::unique_ptr<platform::FontLibrary> MakeFontLibrary() {
  return std::make_unique<platform::BundledFontLibrary>();
}

std::unique_ptr<ServiceBackends> MakeServiceBackends(engine::World& world, engine::KeyValueStore& store,
                                                     engine::Log& log, const ServiceSettings& settings,
                                                     const BackendPlaces& places) {
  std::unique_ptr<ServiceBackends> b = MakeSharedBackends(world, settings, places);
  b->notifications = std::make_unique<platform::BrowserReminders>(log);
  b->device = std::make_unique<platform::BrowserDeviceIdentity>(store);
  b->shareSheet = std::make_unique<platform::BrowserShareSheet>(log, places.assetsDir);
  b->vibrator = platform::BrowserVibrator::IfAvailable();
  return b;
}

// The browser's share sheet is the browser's own: no window of ours.
void BuildSharePanel(engine::UiLayoutBuilder&, const std::filesystem::path&, engine::Node&,
                     ServiceBackends&) {}

}  // namespace Vessik::Duovex
