#pragma once
// The reminder texts and their nominal times. The texts are looked up once, at the first use in a run, in
// the language current then, and keep that language for the rest of the run.

#include <string>

namespace engine {
class Localization;
}

namespace Vessik::Plus {

struct NotificationConfig {
  std::string NoticeTitle;
  int life_full_time = 4500;  // seconds: 1 h 15 min
  std::string lift_full;
  int next_day_time = 86400;  // 1 day
  std::string next_day_text;
  int day3_time = 259200;  // 3 days
  std::string day3_text;
  int day7_time = 604800;  // 7 days
  std::string day7_text;

  // The texts of the current language; empty texts where there is no localization service.
  static NotificationConfig Read(const engine::Localization* localization);
};

}  // namespace Vessik::Plus
