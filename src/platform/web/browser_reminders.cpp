/*
 * Drops each reminder it is given; the first one leaves a log line and a flag that silences the
 * rest.
 */
#include "platform/web/browser_reminders.hpp"

#include "engine/core/log.hpp"

namespace platform {

void BrowserReminders::Send(const engine::LocalNotification&) {
  if (told_) return;
  told_ = true;
  log_.Write("reminders are not available on the web");
}

}  // namespace platform
