#pragma once
// Reminders in a browser: a page cannot show a notification once it is closed, so there are none; the
// first reminder asked for says so in one log line.

#include "engine/services/local_notifications.hpp"

namespace engine {
class Log;
}

namespace platform {

class BrowserReminders : public engine::LocalNotifications {
 public:
  explicit BrowserReminders(engine::Log& log) : log_(log) {}
  void Send(const engine::LocalNotification& notification) override;
  void CancelAll() override {}
  bool available() const override { return false; }

 private:
  engine::Log& log_;
  bool told_ = false;
};

}  // namespace platform
