#include "scene/scene_values.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "engine/number_text.hpp"

namespace Vessik::Duovex {

namespace {

using nlohmann::json;

void ReadColor(const json& node, const char* key, engine::Color& out, engine::Log& log) {
  if (!node.contains(key)) return;
  const json& v = node.at(key);
  if (!v.is_string() || !engine::ParseColor(v.get<std::string>().c_str(), out)) {
    log.WriteError(std::string("scene values: colour ") + key + " is not #rrggbb[aa]; keeping the default");
  }
}

template <class T>
void ReadNumber(const json& node, const char* key, T& out, engine::Log& log) {
  if (!node.contains(key)) return;
  const json& v = node.at(key);
  if (!v.is_number()) {
    log.WriteError(std::string("scene values: ") + key + " is not a number; keeping the default");
    return;
  }
  out = v.get<T>();
}

void ReadText(const json& node, const char* key, std::string& out) {
  if (node.contains(key) && node.at(key).is_string()) out = node.at(key).get<std::string>();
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
  SceneValues values;
  std::ifstream in(file);
  if (!in) {
    log.WriteError("cannot read the scene values " + file.string() + "; using the built-in values");
    return values;
  }
  json root = json::parse(in, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    log.WriteError("the scene values " + file.string() + " are not valid JSON; using the built-in values");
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
  ReadText(pictures, "hand", values.handPicture);
  const json& effects = root.value("Effects", empty);
  if (effects.contains("enabled") && effects.at("enabled").is_boolean())
    values.effectsEnabled = effects.at("enabled").get<bool>();
  ReadNumber(canvas, "referenceWidth", values.referenceResolution.x, log);
  ReadNumber(canvas, "referenceHeight", values.referenceResolution.y, log);
  ReadNumber(canvas, "matchWidthOrHeight", values.matchWidthOrHeight, log);
  const json& levelEdit = root.value("LevelEdit", empty);
  ReadFlag(levelEdit, "DoPrint", values.levelEditDoPrint, log);
  ReadFlag(levelEdit, "DoReset", values.levelEditDoReset, log);
  ReadText(levelEdit, "DataText", values.levelEditDataText);
  // A file named in the data file sits beside it; one given on the command line is the shell's.
  if (!values.levelEditDataText.empty() && std::filesystem::path(values.levelEditDataText).is_relative())
    values.levelEditDataText = (file.parent_path() / values.levelEditDataText).string();
  ReadNumber(ads, "fillRate", values.adFillRate, log);
  return values;
}

std::string ApplySceneOverride(SceneValues& values, std::string_view assignment) {
  const std::size_t eq = assignment.find('=');
  if (eq == std::string_view::npos) return "expected NAME=VALUE, got '" + std::string(assignment) + "'";
  const std::string_view name = assignment.substr(0, eq);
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
    if (!engine::ParseNumber(value, v)) return "scene value " + std::string(name) + " needs a number";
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
  if (name == "LevelEdit.DataText") {
    if (value.empty()) return "scene value LevelEdit.DataText needs a file name";
    values.levelEditDataText = std::string(value);
    return {};
  }
  for (const IntField& f : kInts) {
    if (name != f.name) continue;
    int v = 0;
    if (!engine::ParseNumber(value, v)) return "scene value " + std::string(name) + " needs a whole number";
    values.*f.field = v;
    return {};
  }
  return "unknown scene value '" + std::string(name) +
         "' (known: speed, Level, tmp_level, attachDistance, dotSize, dotColliderRadius, cameraHalfHeight, "
         "adFillRate, Effects.enabled, LevelEdit.DoPrint, LevelEdit.DoReset, LevelEdit.DataText)";
}

}  // namespace Vessik::Duovex
