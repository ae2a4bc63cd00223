#pragma once
// Local reminders: eight are handed to the device's notification service whenever the app goes to the
// background or quits, and every pending one is cancelled when the component is created and whenever the
// app comes back. A settings switch (kept in the store, on by default) turns sending off.

#include <optional>

#include "engine/core/component.hpp"
#include "services/notification_config.hpp"

namespace engine {
class LocalNotifications;
}

namespace Vessik::Plus {

// The store key of the reminders switch of the settings panel: 1 on (also when absent), 0 off.
inline constexpr const char* kRemindersKey = "reminders";

class Notification : public engine::Component {
 public:
  engine::LocalNotifications* service = nullptr;  // not owned

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void SendNotification();
  void CleanNotification();

  // The config as filled at its first use in this run (filled now if it was not yet).
  const NotificationConfig& config();

  // The settings panel's switch, read at each sending.
  bool remindersOn() const;

 private:
  std::optional<NotificationConfig> config_;
};

}  // namespace Vessik::Plus
