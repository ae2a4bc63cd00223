#pragma once
// The device's local-notification service: reminders the app schedules itself, shown by the device when
// their delay has passed, also once the app is no longer running. No server is involved.

#include <string>

#include "engine/core/math.hpp"

namespace engine {

struct LocalNotification {
  double delaySeconds = 0.0;  // from the moment it is handed over
  std::string title;
  std::string text;
  Color smallIconColor{};  // tint of the small icon, where the service can tint it
  int smallIcon = 0;       // index of one of the service's built-in small icons; 0 is its bell
};

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  // Schedules one reminder; earlier ones stay scheduled.
  virtual void Send(const LocalNotification& notification) = 0;
  // Drops every reminder of this app that has been scheduled and not shown yet.
  virtual void CancelAll() = 0;
  // False where reminders cannot be shown at all (a browser page once closed): the game then offers no
  // switch for them.
  virtual bool available() const { return true; }
};

}  // namespace engine
