#include "scene/service_settings.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace Vessik::Duovex {

namespace {

void Read(const nlohmann::json& root, const char* group, const char* key, std::string& out,
          engine::Log& log) {
  if (!root.contains(group) || !root.at(group).is_object() || !root.at(group).contains(key)) return;
  const nlohmann::json& v = root.at(group).at(key);
  if (v.is_string()) {
    out = v.get<std::string>();
  } else {
    log.WriteError(std::string("service settings: ") + group + "." + key +
                   " is not a text; keeping the default");
  }
}

}  // namespace

ServiceSettings LoadServiceSettings(const std::filesystem::path& file, engine::Log& log) {
  ServiceSettings s;
  std::ifstream in(file);
  if (!in) {
    log.WriteError("cannot read the service settings " + file.string() + "; using the built-in values");
    return s;
  }
  const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    log.WriteError("the service settings " + file.string() +
                   " are not valid JSON; using the built-in values");
    return s;
  }
  Read(root, "rate", "Link", s.rateLink, log);
  Read(root, "rate", "storeWebPage", s.storeWebPage, log);
  Read(root, "share", "Gurl", s.Gurl, log);
  Read(root, "share", "GAppID", s.GAppID, log);
  Read(root, "share", "Aurl", s.Aurl, log);
  Read(root, "share", "AAppID", s.AAppID, log);
  Read(root, "share", "image", s.shareImage, log);
  Read(root, "share", "mailSubject", s.mailSubject, log);
  Read(root, "share", "pictureName", s.pictureName, log);
  Read(root, "device", "appId", s.deviceAppId, log);
  Read(root, "reminders", "appName", s.reminderAppName, log);
  Read(root, "reminders", "icon", s.reminderIcon, log);
  return s;
}

}  // namespace Vessik::Duovex
