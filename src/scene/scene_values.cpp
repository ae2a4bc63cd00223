#include "scene/scene_values.hpp"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>

#include "engine/core/asset_path.hpp"
#include "engine/core/log.hpp"
#include "engine/core/number_text.hpp"
#include "game/daily/daily_date.hpp"

namespace Vessik::Duovex {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxSceneFileBytes = 1 << 20;
constexpr std::size_t kMaxPaletteColors = 64;
constexpr std::size_t kMaxPictureNameBytes = 256;

struct ValueRange {
  double min;
  double max;
};

// The range of every number of the scene values, in world units, seconds or canvas pixels (see the header).
struct NamedRange {
  std::string_view name;
  ValueRange range;
};
constexpr NamedRange kRanges[] = {
    {"orthographicSize", {1.0, 1000.0}},
    {"cameraHalfHeight", {1.0, 1000.0}},
    {"speed", {0.1, 10000.0}},
    {"Level", {0.0, 1000000.0}},
    {"tmp_level", {0.0, 1000000.0}},
    {"attachDistance", {0.1, 100.0}},
    {"dotSize", {0.01, 100.0}},
    {"dotColliderRadius", {0.01, 100.0}},
    {"lineWidth", {0.0, 10.0}},
    {"rimWidth", {0.0, 100.0}},
    {"centerBallSize", {0.0, 100.0}},
    {"referenceWidth", {16.0, 16384.0}},
    {"referenceHeight", {16.0, 16384.0}},
    {"matchWidthOrHeight", {0.0, 1.0}},
    {"fillRate", {0.0, 1.0}},
    {"fitToBoardUpTo", {1.0, 1000.0}},
    {"rimLineWidth", {0.0, 10.0}},
    {"adFillRate", {0.0, 1.0}},
};

ValueRange RangeOf(std::string_view name) {
  for (const NamedRange& r : kRanges) {
    if (r.name == name) return r.range;
  }
  return {0.0, 0.0};  // a name without a range accepts nothing
}

bool InRange(double v, ValueRange range) { return std::isfinite(v) && v >= range.min && v <= range.max; }

std::string FormatBound(double v) {
  std::ostringstream text;
  text << v;
  return text.str();
}

void ReadColor(const json& node, const char* key, engine::Color& out, engine::Log& log) {
  if (!node.contains(key)) return;
  const json& v = node.at(key);
  if (!v.is_string() || !engine::ParseColor(v.get<std::string>().c_str(), out)) {
    log.WriteError(std::string("scene values: colour ") + key + " is not #rrggbb[aa]; keeping the default");
  }
}

// A number must be finite and inside its range: anything else would reach float-to-int conversions and sizes
// of pictures and canvases that no screen holds.
template <class T>
void ReadNumber(const json& node, const char* key, T& out, engine::Log& log) {
  if (!node.contains(key)) return;
  const json& v = node.at(key);
  const ValueRange range = RangeOf(key);
  const double number = v.is_number() ? v.get<double>() : 0.0;
  if (!v.is_number() || !InRange(number, range) ||
      (std::is_integral_v<T> && !v.is_number_integer() && !v.is_number_unsigned())) {
    log.WriteError(std::string("scene values: ") + key + " must be a " +
                   (std::is_integral_v<T> ? "whole number" : "number") + " from " + FormatBound(range.min) +
                   " to " + FormatBound(range.max) + "; keeping the default");
    return;
  }
  out = static_cast<T>(number);
}

// Names of files (pictures, the level-data text) are looked up inside the assets folder only.
void ReadAssetName(const json& node, const char* key, std::string& out, engine::Log& log) {
  if (!node.contains(key)) return;
  const json& v = node.at(key);
  if (!v.is_string() || !engine::IsPlainAssetName(v.get<std::string>()) ||
      v.get<std::string>().size() > kMaxPictureNameBytes) {
    log.WriteError(std::string("scene values: ") + key +
                   " must be a relative file name inside the assets folder; keeping the default");
    return;
  }
  out = v.get<std::string>();
}

void ReadFlag(const json& node, const char* key, bool& out, engine::Log& log) {
  if (!node.contains(key)) return;
  if (!node.at(key).is_boolean()) {
    log.WriteError(std::string("scene values: ") + key + " is not true or false; keeping the default");
    return;
  }
  out = node.at(key).get<bool>();
}

}  // namespace

BoardSceneNumbers BoardNumbersOf(const SceneValues& v) {
  BoardSceneNumbers n;
  n.cameraHalfHeight = v.cameraHalfHeight;
  n.speed = v.speed;
  n.attachDistance = v.attachDistance;
  n.dotSize = v.dotSize;
  n.dotColliderRadius = v.dotColliderRadius;
  n.Level = v.Level;
  return n;
}

SceneValues LoadSceneValues(const std::filesystem::path& file, engine::Log& log) {
  std::ifstream in(file, std::ios::binary);
  std::string content;
  if (in) {
    // A scene file is a few kilobytes; one far larger is not ours.
    content.resize(kMaxSceneFileBytes + 1);
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<std::size_t>(in.gcount()));
  }
  if (!in && !in.eof()) {
    log.WriteError("cannot read the scene values " + file.string() + "; using the built-in values");
    return {};
  }
  if (content.size() > kMaxSceneFileBytes) {
    log.WriteError("the scene values " + file.string() + " are larger than " +
                   std::to_string(kMaxSceneFileBytes) + " bytes; using the built-in values");
    return {};
  }
  SceneValues values = ParseSceneValues(content, file.string(), log);
  // A file named in the data file sits beside it; one given on the command line is the shell's.
  if (!values.levelEditDataText.empty())
    values.levelEditDataText = (file.parent_path() / values.levelEditDataText).string();
  return values;
}

SceneValues ParseSceneValues(std::string_view content, std::string_view sourceName, engine::Log& log) {
  SceneValues values;
  json root = json::parse(content, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    log.WriteError("the scene values " + std::string(sourceName) +
                   " are not valid JSON; using the built-in values");
    return values;
  }
  const json empty = json::object();
  const json& camera = root.value("camera", empty);
  const json& board = root.value("board", empty);
  const json& colors = root.value("colors", empty);
  const json& pictures = root.value("pictures", empty);
  const json& canvas = root.value("canvas", empty);
  const json& ads = root.value("ads", empty);
  ReadNumber(camera, "orthographicSize", values.cameraHalfHeight, log);
  ReadNumber(camera, "fitToBoardUpTo", values.cameraFitHalfHeight, log);
  ReadNumber(board, "speed", values.speed, log);
  ReadNumber(board, "Level", values.Level, log);
  ReadNumber(board, "tmp_level", values.tmp_level, log);
  ReadNumber(board, "attachDistance", values.attachDistance, log);
  ReadNumber(board, "dotSize", values.dotSize, log);
  ReadNumber(board, "dotColliderRadius", values.dotColliderRadius, log);
  ReadNumber(board, "lineWidth", values.lineWidth, log);
  ReadNumber(board, "rimWidth", values.rimWidth, log);
  ReadNumber(board, "rimLineWidth", values.rimLineWidth, log);
  ReadNumber(board, "centerBallSize", values.centerBallSize, log);
  if (colors.contains("DotsColors") && colors.at("DotsColors").is_array()) {
    std::vector<engine::Color> palette;
    for (const json& c : colors.at("DotsColors")) {
      if (palette.size() == kMaxPaletteColors) {
        log.WriteError("scene values: DotsColors holds more than " + std::to_string(kMaxPaletteColors) +
                       " colours; the rest are left out");
        break;
      }
      engine::Color parsed;
      if (c.is_string() && engine::ParseColor(c.get<std::string>().c_str(), parsed)) {
        palette.push_back(parsed);
      } else {
        log.WriteError("scene values: a DotsColors entry is not #rrggbb[aa]; it is left out");
      }
    }
    if (!palette.empty()) values.DotsColors = std::move(palette);
  }
  ReadColor(colors, "FailColor", values.FailColor, log);
  ReadColor(colors, "SuccessColor", values.SuccessColor, log);
  ReadColor(colors, "BackgroundColor", values.BackgroundColor, log);
  ReadColor(colors, "ClearColor", values.ClearColor, log);
  ReadColor(colors, "TextColor", values.TextColor, log);
  const json& shades = root.value("shades", empty);
  ReadColor(shades, "backdrop", values.backdropShade, log);
  ReadColor(shades, "body", values.bodyShade, log);
  ReadColor(shades, "rim", values.rimShade, log);
  ReadAssetName(pictures, "hand", values.handPicture, log);
  const json& effects = root.value("Effects", empty);
  if (effects.contains("enabled") && effects.at("enabled").is_boolean())
    values.effectsEnabled = effects.at("enabled").get<bool>();
  ReadNumber(canvas, "referenceWidth", values.referenceResolution.x, log);
  ReadNumber(canvas, "referenceHeight", values.referenceResolution.y, log);
  ReadNumber(canvas, "matchWidthOrHeight", values.matchWidthOrHeight, log);
  const json& levelEdit = root.value("LevelEdit", empty);
  ReadFlag(levelEdit, "DoPrint", values.levelEditDoPrint, log);
  ReadFlag(levelEdit, "DoReset", values.levelEditDoReset, log);
  ReadAssetName(levelEdit, "DataText", values.levelEditDataText, log);
  ReadNumber(ads, "fillRate", values.adFillRate, log);
  return values;
}

std::string ApplySceneOverride(SceneValues& values, std::string_view assignment) {
  const std::size_t eq = assignment.find('=');
  if (eq == std::string_view::npos)
    return "expected NAME=VALUE, got '" + std::string(assignment.substr(0, kMaxPictureNameBytes)) + "'";
  std::string_view name = assignment.substr(0, eq);
  const std::string_view value = assignment.substr(eq + 1);
  struct FloatField {
    const char* name;
    float SceneValues::*field;
  };
  struct IntField {
    const char* name;
    int SceneValues::*field;
  };
  static constexpr FloatField kFloats[] = {{"speed", &SceneValues::speed},
                                           {"attachDistance", &SceneValues::attachDistance},
                                           {"dotSize", &SceneValues::dotSize},
                                           {"dotColliderRadius", &SceneValues::dotColliderRadius},
                                           {"cameraHalfHeight", &SceneValues::cameraHalfHeight},
                                           {"adFillRate", &SceneValues::adFillRate}};
  static constexpr IntField kInts[] = {{"Level", &SceneValues::Level},
                                       {"tmp_level", &SceneValues::tmp_level}};
  if (name == "Effects.enabled") {
    if (value == "true" || value == "1") {
      values.effectsEnabled = true;
    } else if (value == "false" || value == "0") {
      values.effectsEnabled = false;
    } else {
      return "scene value Effects.enabled needs true or false";
    }
    return {};
  }
  for (const FloatField& f : kFloats) {
    if (name != f.name) continue;
    float v = 0.0f;
    const ValueRange range = RangeOf(f.name);
    if (!engine::ParseNumber(value, v) || !InRange(v, range))
      return "scene value " + std::string(name) + " needs a number from " + FormatBound(range.min) + " to " +
             FormatBound(range.max);
    values.*f.field = v;
    return {};
  }
  struct FlagField {
    const char* name;
    bool SceneValues::*field;
  };
  static constexpr FlagField kFlags[] = {{"LevelEdit.DoPrint", &SceneValues::levelEditDoPrint},
                                         {"LevelEdit.DoReset", &SceneValues::levelEditDoReset}};
  for (const FlagField& f : kFlags) {
    if (name != f.name) continue;
    if (value != "true" && value != "false")
      return "scene value " + std::string(name) + " needs true or false";
    values.*f.field = value == "true";
    return {};
  }
  if (name == "Daily.date") {
    const std::optional<int> day = ParseDayText(value);
    if (!day) return "scene value Daily.date needs a date YYYY-MM-DD from 1970-01-01 to 9999-12-31";
    values.dailyDay = day;
    return {};
  }
  if (name == "LevelEdit.DataText") {
    if (value.empty()) return "scene value LevelEdit.DataText needs a file name";
    values.levelEditDataText = std::string(value);
    return {};
  }
  for (const IntField& f : kInts) {
    if (name != f.name) continue;
    int v = 0;
    const ValueRange range = RangeOf(f.name);
    if (!engine::ParseNumber(value, v) || !InRange(v, range))
      return "scene value " + std::string(name) + " needs a whole number from " + FormatBound(range.min) +
             " to " + FormatBound(range.max);
    values.*f.field = v;
    return {};
  }
  if (name.size() > kMaxPictureNameBytes) name = name.substr(0, kMaxPictureNameBytes);
  return "unknown scene value '" + std::string(name) +
         "' (known: speed, Level, tmp_level, attachDistance, dotSize, dotColliderRadius, cameraHalfHeight, "
         "adFillRate, Effects.enabled, LevelEdit.DoPrint, LevelEdit.DoReset, LevelEdit.DataText, Daily.date)";
}

}  // namespace Vessik::Duovex
