#pragma once
// Reminders on a Linux desktop. While the game runs (in front or not), each pending reminder is shown by
// the desktop's notification service (org.freedesktop.Notifications on the session bus) when its delay
// has passed; a thread of this backend keeps the time, so a minimised game that draws no frames still
// reminds. At quit, the reminders still pending are handed to the user's service manager as transient
// timers (`systemd-run --user`), each of which shows its reminder through the same service when due; the
// first cancel of the next run stops them all. Where there is neither a session bus nor a user service
// manager, one log line says so and nothing else happens.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/local_notifications.hpp"

namespace engine {
class Log;
}

namespace platform {

struct DesktopNotificationsOptions {
  std::string appName = "Duovex";
  std::string icon = "appointment-soon";  // freedesktop icon name of the bell
  double delayScale = 1.0;                // tests shrink the delays
  std::string busAddress;                 // the session bus; empty: none
  bool userManager = false;               // a user service manager runs
  std::string unitPrefix = "duovex-reminder";
  // Runs a command (argv) and returns whether it succeeded; `wait` false: do not wait for its end.
  std::function<bool(const std::vector<std::string>& argv, bool wait)> runCommand;

  // The session bus and service manager of this process's environment, and the real command runner.
  static DesktopNotificationsOptions FromEnvironment();
};

class DesktopNotifications : public engine::LocalNotifications {
 public:
  DesktopNotifications(engine::Log& log, DesktopNotificationsOptions options);
  ~DesktopNotifications() override;
  DesktopNotifications(const DesktopNotifications&) = delete;
  DesktopNotifications& operator=(const DesktopNotifications&) = delete;

  void Send(const engine::LocalNotification& notification) override;
  void CancelAll() override;
  // At quit: stops showing reminders from this process and hands those still pending to the user's
  // service manager. Later sends and cancels do nothing.
  void HandOverPending();

  // Reminders handed over and not yet due.
  std::size_t pendingCount() const;

 private:
  struct Pending {
    std::chrono::steady_clock::time_point due;
    engine::LocalNotification notification;
  };
  class Shower;
  std::vector<std::string> TimerCommand(const Pending& p, int index, double seconds) const;
  bool ReachBus();

  engine::Log& log_;
  DesktopNotificationsOptions options_;
  std::unique_ptr<Shower> shower_;  // the thread that shows due reminders on the bus; null without a bus
  std::vector<Pending> pending_;
  bool busTried_ = false;
  bool cancelledTimers_ = false;
  bool handedOver_ = false;
};

}  // namespace platform
