#pragma once
// Reminders on a Linux desktop. While the game runs (in front or not), each pending reminder is shown by
// the desktop's notification service (org.freedesktop.Notifications on the session bus) when its delay
// has passed; a thread of this backend keeps the time, so a minimised game that draws no frames still
// reminds. At quit, the reminders still pending are handed to the user's service manager as transient
// timers, each of which shows its reminder through the same service when due (busctl runs the Notify call);
// the first cancel of the next run stops them all. Both go through libsystemd's sd-bus, opened when first
// needed; the service manager is only ever talked to from the reminders' thread, so start-up does not wait
// for it. Where there is neither a session bus nor a user service manager, one log line says so and nothing
// else happens.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/local_notifications.hpp"
#include "platform/desktop/systemd_bus.hpp"

namespace engine {
class Log;
}

namespace platform {

// The user's service manager as reminders use it. Called on the reminders' thread only.
class ReminderTimers {
 public:
  virtual ~ReminderTimers() = default;
  // True once the manager took the timer; `error` says why not.
  virtual bool Start(const TransientTimer& timer, std::string& error) = 0;
  // Stops the timers whose units match `pattern` (those an earlier run left).
  virtual void StopAll(const std::string& pattern) = 0;
};

struct DesktopNotificationsOptions {
  std::string appName = "Duovex";
  std::string icon = "appointment-soon";  // freedesktop icon name of the bell
  double delayScale = 1.0;                // tests shrink the delays
  std::string busAddress;                 // the session bus; empty: none
  // The user's service manager: the address of its private socket, or of a message bus on which it is
  // named org.freedesktop.systemd1 (`managerOnBus`); empty: none. `timers`, when set, stands in for it.
  std::string managerAddress;
  bool managerOnBus = false;
  std::shared_ptr<ReminderTimers> timers;
  std::string notifyProgram;  // the absolute path of busctl, which a timer runs when due
  std::string unitPrefix = "duovex-reminder";

  // The session bus and service manager of this process's environment.
  static DesktopNotificationsOptions FromEnvironment();
  bool hasManager() const { return timers != nullptr || (!managerAddress.empty() && !notifyProgram.empty()); }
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
  // service manager (waiting for it). Later sends and cancels do nothing.
  void HandOverPending();

  // Reminders handed over and not yet due.
  std::size_t pendingCount() const;

  // What a timer runs to show `n` when it is due: busctl's Notify call, each argument escaped for the
  // service manager.
  std::vector<std::string> TimerCommand(const engine::LocalNotification& n) const;

 private:
  struct Pending {
    std::chrono::steady_clock::time_point due;
    engine::LocalNotification notification;
  };
  class Courier;
  bool ReachBus();
  Courier& courier();

  engine::Log& log_;
  DesktopNotificationsOptions options_;
  std::unique_ptr<Courier> courier_;  // the reminders' thread; made when first needed
  std::vector<Pending> pending_;
  bool onBus_ = false;
  bool busTried_ = false;
  bool cancelledTimers_ = false;
  bool handedOver_ = false;
};

}  // namespace platform
