#pragma once
// The settings of the maker's services (store pages and ids, the app id of the device identifier, how
// reminders present themselves), read from a data file.

#include <filesystem>
#include <string>

namespace engine {
class Log;
}

namespace Vessik::Duovex {

struct ServiceSettings {
  std::string rateLink = "market://details?id=com.brelt.duovex";
  std::string storeWebPage = "https://play.google.com/store/apps/details?id=";
  std::string Gurl = "https://play.google.com/store/apps/details?id=";
  std::string GAppID = "com.brelt.duovex";
  std::string Aurl = "https://apps.apple.com/app/id";
  std::string AAppID = "6478215390";
  std::string shareImage;
  std::string mailSubject = "Duovex";
  std::string pictureName = "Duovex";
  // 32 hex digits, fixed for good: the device identifiers players already have are derived from it.
  std::string deviceAppId = "b5ebfe0448e84e96971c4c834a14824f";
  std::string reminderAppName = "Duovex";
  std::string reminderIcon = "appointment-soon";
};

// A missing or malformed file (or entry) is reported in one line and the defaults stay.
ServiceSettings LoadServiceSettings(const std::filesystem::path& file, engine::Log& log);

}  // namespace Vessik::Duovex
