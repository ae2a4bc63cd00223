/*
 * Looks up the title and the four reminder texts by key and leaves the times at their member
 * defaults, so a config read without localization still has valid delays.
 */
#include "services/notification_config.hpp"

#include "engine/text/localization.hpp"

namespace Vessik::Plus {

NotificationConfig NotificationConfig::Read(const engine::Localization* localization) {
  NotificationConfig config;
  if (localization == nullptr) return config;
  config.NoticeTitle = localization->GetText("NoticeTitle");
  config.lift_full = localization->GetText("Notice01");
  config.next_day_text = localization->GetText("Notice02");
  config.day3_text = localization->GetText("Notice03");
  config.day7_text = localization->GetText("Notice04");
  return config;
}

}  // namespace Vessik::Plus
