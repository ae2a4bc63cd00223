// The services' backends on a desktop, the share panel of our own that stands in for a phone's share sheet
// there, and fontconfig's fonts.
#include "engine/core/node.hpp"
#include "engine/services/local_notifications.hpp"
#include "engine/ui/ui_layout.hpp"
#include "platform/desktop/desktop_notifications.hpp"
#include "platform/desktop/fontconfig_font_library.hpp"
#include "platform/desktop/machine_device_id.hpp"
#include "platform/desktop/panel_share_sheet.hpp"
#include "scene/desktop/share_panel.hpp"
#include "scene/fonts.hpp"
#include "scene/services_scene.hpp"
#include "ui/window_anime_manager.hpp"

namespace Vessik::Duovex {

std::unique_ptr<platform::FontLibrary> MakeFontLibrary() {
  return std::make_unique<platform::FontconfigFontLibrary>();
}

// Starts from the shared backends and adds reminders, device identity and sharing. The result owns
// them all; the plain pointers stored beside them are good only while it keeps the same objects.
std::unique_ptr<ServiceBackends> MakeServiceBackends(engine::World& world, engine::KeyValueStore& store,
                                                     engine::Log& log, const ServiceSettings& settings,
                                                     const BackendPlaces& places) {
  std::unique_ptr<ServiceBackends> b = MakeSharedBackends(world, settings, places);
  platform::DesktopNotificationsOptions reminders;
  // The environment is read only for a desktop run. Name and icon are set afterwards, so the
  // game's settings win over anything read there.
  if (places.desktop) reminders = platform::DesktopNotificationsOptions::FromEnvironment();
  reminders.appName = settings.reminderAppName;
  reminders.icon = settings.reminderIcon;
  auto notifications = std::make_unique<platform::DesktopNotifications>(log, std::move(reminders));
  // The pointer is taken before the move below empties the local; replacing `notifications` later
  // would leave this callback dangling.
  b->handOverReminders = [n = notifications.get()] { n->HandOverPending(); };
  b->notifications = std::move(notifications);
  b->device = std::make_unique<platform::MachineDeviceIdentity>(store, settings.deviceAppId);
  platform::PanelShareSheet::Settings share;
  share.assetsDir = places.assetsDir;
  // A desktop run saves to the user's pictures folder; otherwise a data folder "run" gives
  // "run/pictures", and with neither the setting keeps its default.
  if (places.desktop) {
    share.picturesFolder = platform::PicturesFolder();
  } else if (!places.dataDir.empty()) {
    share.picturesFolder = places.dataDir / "pictures";
  }
  share.pictureStem = settings.pictureName;
  share.mailSubject = settings.mailSubject;
  auto sheet = std::make_unique<platform::PanelShareSheet>(log, std::move(share));
  // Kept under its concrete type as well, since the panel needs calls such as CopyText and
  // SavePicture.
  b->sharePanel = sheet.get();
  b->shareSheet = std::move(sheet);
  return b;
}

// Needs the backends made first. The panel hooks itself to the sheet when it wakes and unhooks
// when destroyed, so the sheet must outlive it.
void BuildSharePanel(engine::UiLayoutBuilder& builder, const std::filesystem::path& uiDir,
                     engine::Node& canvas, ServiceBackends& backends) {
  engine::Node& shareUI = BuildPopup(builder, uiDir / "share_ui.json", canvas, "ShareUI");
  WindowAnimeManager& shareAnime = AddWindowAnime(shareUI);
  // Fields are filled in this callback because Awake reads `sheet` to set its openPanel; assigned
  // later, the panel would never open on a share.
  shareUI.AddComponentWith<SharePanel>([&](SharePanel& p) {
    p.sheet = backends.sharePanel;
    p.anime = shareAnime.MainUI != nullptr ? &shareAnime : nullptr;
    // These paths must match the node names in share_ui.json; the panel skips any part that is
    // null.
    p.preview = shareUI.Find("Backdrop/Window/Preview");
    p.picture = shareUI.Find("Backdrop/Window/Picture");
    p.copyButton = shareUI.Find("Backdrop/Window/Actions/BtnCopy");
    p.saveButton = shareUI.Find("Backdrop/Window/Actions/BtnSave");
    p.emailButton = shareUI.Find("Backdrop/Window/Actions/BtnEmail");
  });
}

}  // namespace Vessik::Duovex
