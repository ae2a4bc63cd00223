/*
 * Loads the service settings by laying a JSON file over a ServiceSettings that starts out with its
 * built-in values. Each entry is looked up by group and key and replaces one string, so a bad
 * entry costs only itself. Names that become part of a path pass a further check before they are
 * taken. A file that cannot be read, or whose root is not a JSON object, leaves all the defaults
 * in place.
 */
#include "scene/service_settings.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/asset_path.hpp"
#include "engine/core/data_file.hpp"
#include "engine/core/log.hpp"

namespace Vessik::Duovex {

namespace {

// Counted in bytes, not characters: a name of 200 bytes passes and one of 201 is refused, and
// accented letters in UTF-8 take more than one byte.
constexpr std::size_t kMaxNameBytes = 200;

void Read(const nlohmann::json& root, const char* group, const char* key, std::string& out,
          engine::Log& log) {
  // The order of the tests matters, because at() throws on a missing key. An absent group or key
  // returns here without a log line.
  if (!root.contains(group) || !root.at(group).is_object() || !root.at(group).contains(key)) return;
  const nlohmann::json& v = root.at(group).at(key);
  if (v.is_string()) {
    out = v.get<std::string>();
  } else {
    log.WriteError(std::string("service settings: ") + group + "." + key +
                   " is not a text; keeping the default");
  }
}

// A name that becomes part of a path is confined as the other asset names are: `image` names a file inside
// the assets folder, `pictureName` the bare name of the file written into the pictures folder.
void ReadName(const nlohmann::json& root, const char* group, const char* key, std::string& out,
              bool (*plain)(std::string_view), const char* rule, engine::Log& log) {
  // Reads into a copy, so a refused name never reaches `out`. A missing entry, or one that is not
  // a text, leaves the copy equal to `out` and skips the check.
  std::string name = out;
  Read(root, group, key, name, log);
  if (name == out) return;
  if (name.size() > kMaxNameBytes || !plain(name)) {
    log.WriteError(std::string("service settings: ") + group + "." + key + " must be " + rule +
                   "; keeping the default");
    return;
  }
  out = std::move(name);
}

bool IsPlainFileName(std::string_view name) {
  return engine::IsPlainAssetName(name) && name.find('/') == std::string_view::npos && name.front() != '.';
}

}  // namespace

ServiceSettings LoadServiceSettings(const std::filesystem::path& file, engine::Log& log) {
  ServiceSettings s;
  std::string error;
  const auto text = engine::ReadDataFile(file, error);
  if (!text) {
    log.WriteError("cannot read the service settings " + file.string() + " (" + error +
                   "); using the built-in values");
    return s;
  }
  // With exceptions turned off, a syntax error comes back as a discarded value instead of being
  // thrown. The is_object test then also refuses valid JSON such as a bare array.
  const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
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
  ReadName(root, "share", "image", s.shareImage, &engine::IsPlainAssetName,
           "a relative file name inside the assets folder", log);
  Read(root, "share", "mailSubject", s.mailSubject, log);
  ReadName(root, "share", "pictureName", s.pictureName, &IsPlainFileName,
           "a file name without a folder (no '/', not starting with '.')", log);
  Read(root, "device", "appId", s.deviceAppId, log);
  Read(root, "reminders", "appName", s.reminderAppName, log);
  Read(root, "reminders", "icon", s.reminderIcon, log);
  return s;
}

}  // namespace Vessik::Duovex
