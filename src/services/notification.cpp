/*
 * Drives the reminders from the app's life cycle: leaving the app walks a fixed table and sends
 * one notification per row, and returning cancels them, so they reach a player who stays away.
 * Each row names its text, and where it has one its time, by member pointer into the config, which
 * is read when first needed.
 */
#include "services/notification.hpp"

#include <array>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/services/local_notifications.hpp"

namespace Vessik::Plus {

namespace {

constexpr engine::Color kSmallIconTint{1.0f, 0.3f, 0.15f, 1.0f};
constexpr int kBellIcon = 0;

// A row with `time` set takes its delay from the config, any other from `seconds`. The first row
// thus sends day3_text after 259200 seconds, and the fifth sends the same text after 150000, or 41
// h 40 min.
struct ScheduleRow {
  int NotificationConfig::*time = nullptr;  // the config's own time, or none
  int seconds = 0;                          // used when `time` is none
  std::string NotificationConfig::*text;
};

// In the order the reminders are handed over. The last four repeat the texts at shorter delays.
constexpr std::array<ScheduleRow, 8> kSchedule{{
    {&NotificationConfig::day3_time, 0, &NotificationConfig::day3_text},
    {&NotificationConfig::day7_time, 0, &NotificationConfig::day7_text},
    {&NotificationConfig::life_full_time, 0, &NotificationConfig::lift_full},
    {&NotificationConfig::next_day_time, 0, &NotificationConfig::next_day_text},
    {nullptr, 150000, &NotificationConfig::day3_text},
    {nullptr, 300000, &NotificationConfig::day7_text},
    {nullptr, 40000, &NotificationConfig::lift_full},
    {nullptr, 20000, &NotificationConfig::next_day_text},
}};

}  // namespace

// Reminders sent when an earlier run paused or quit may still be pending at this point.
void Notification::Awake() { CleanNotification(); }

void Notification::OnApplicationPause(bool paused) {
  world().log().Write(std::string("OnApplicationPause:") + (paused ? "True" : "False"));
  if (paused) {
    SendNotification();
  } else {
    CleanNotification();
  }
}

void Notification::OnApplicationQuit() { SendNotification(); }

const NotificationConfig& Notification::config() {
  // SendNotification gets here only with a service present and the switch on, so a run that sends
  // nothing does not look up the texts through it.
  if (!config_) config_ = NotificationConfig::Read(world().localization());
  return *config_;
}

void Notification::SendNotification() {
  if (service == nullptr || !remindersOn()) return;
  const NotificationConfig& c = config();
  for (const ScheduleRow& row : kSchedule) {
    engine::LocalNotification n;
    n.delaySeconds = row.time != nullptr ? c.*row.time : row.seconds;
    n.title = c.NoticeTitle;
    n.text = c.*row.text;
    n.smallIconColor = kSmallIconTint;
    n.smallIcon = kBellIcon;
    service->Send(n);
  }
}

void Notification::CleanNotification() {
  if (service != nullptr) service->CancelAll();
}

// An absent key reads as 1, and any value other than 0 counts as on.
bool Notification::remindersOn() const { return world().store().GetInt(kRemindersKey, 1) != 0; }

}  // namespace Vessik::Plus
