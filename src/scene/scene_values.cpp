/*
 * Turns a JSON data file and command-line assignments into one SceneValues, starting from the
 * built-in defaults. LoadSceneValues reads the file and passes its text to ParseSceneValues, which
 * goes through the sections and lets a small reader for each kind of value check an entry before
 * storing it. ApplySceneOverride changes single values by name, and BoardNumbersOf copies those
 * the solver needs, so overrides have to come before it. The table kSceneValueNames serves both
 * routes, since the file's numbers look up ranges in it too. Problems in the file go to the log,
 * while an override's problem comes back as text.
 */
#include "scene/scene_values.hpp"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <type_traits>
#include <variant>

#include "engine/core/asset_path.hpp"
#include "engine/core/data_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/number_text.hpp"
#include "game/daily/daily_date.hpp"

namespace Vessik::Duovex {

namespace {

using nlohmann::json;

// 1 << 20 is 1,048,576 bytes, the limit LoadSceneValues hands to ReadDataFile.
constexpr std::size_t kMaxSceneFileBytes = 1 << 20;
constexpr std::size_t kMaxPaletteColors = 64;
// Also caps how much of a mistyped assignment or name ApplySceneOverride repeats in its error
// text.
constexpr std::size_t kMaxPictureNameBytes = 256;

// Both ends belong to the range. A double holds every 32-bit whole number exactly, so one type
// serves the int and the float values.
struct ValueRange {
  double min;
  double max;
};

// The whole range of a 32-bit signed value: `tmp_level` takes any (0 and below give computed records).
constexpr ValueRange kInt32Range{-2147483648.0, 2147483647.0};

// Every scene value the command line may set, by its name there: the one table that the override's parser,
// its error text and --help read. A new value is one line here.
struct SceneValueName {
  std::string_view name;
  // The optional whole number is a day, given as YYYY-MM-DD.
  std::variant<float SceneValues::*, int SceneValues::*, bool SceneValues::*, std::string SceneValues::*,
               std::optional<int> SceneValues::*>
      field;
  ValueRange range{};       // of a number
  std::string_view form{};  // what the value looks like, where --help shows it
};
// The order here is the order of the --help list. speed, Level, tmp_level, attachDistance, dotSize
// and dotColliderRadius are keys of the data file as well, and ReadNumber finds their ranges here,
// so renaming one means giving the file's key a range in kFileRanges.
const SceneValueName kSceneValueNames[] = {
    {"speed", &SceneValues::speed, {0.1, 10000.0}},
    {"Level", &SceneValues::Level, {0.0, 1000000.0}},
    {"tmp_level", &SceneValues::tmp_level, kInt32Range},
    {"attachDistance", &SceneValues::attachDistance, {0.1, 100.0}},
    {"dotSize", &SceneValues::dotSize, {0.01, 100.0}},
    {"dotColliderRadius", &SceneValues::dotColliderRadius, {0.01, 100.0}},
    {"cameraHalfHeight", &SceneValues::cameraHalfHeight, {1.0, 1000.0}},
    {"adFillRate", &SceneValues::adFillRate, {0.0, 1.0}},
    {"Effects.enabled", &SceneValues::effectsEnabled},
    {"LevelEdit.DoPrint", &SceneValues::levelEditDoPrint},
    {"LevelEdit.DoReset", &SceneValues::levelEditDoReset},
    {"LevelEdit.DataText", &SceneValues::levelEditDataText},
    {"Daily.date", &SceneValues::dailyDay, {}, "=YYYY-MM-DD"},
};

// The ranges of the numbers that only the data file holds, or holds under another name (see the header).
struct NamedRange {
  std::string_view name;
  ValueRange range;
};
// orthographicSize and fillRate set the same fields as cameraHalfHeight and adFillRate on the
// command line, so their bounds, 1 to 1000 and 0 to 1, stand in both tables and have to change
// together.
constexpr NamedRange kFileRanges[] = {
    {"orthographicSize", {1.0, 1000.0}}, {"lineWidth", {0.0, 10.0}},
    {"rimWidth", {0.0, 100.0}},          {"centerBallSize", {0.0, 100.0}},
    {"referenceWidth", {16.0, 16384.0}}, {"referenceHeight", {16.0, 16384.0}},
    {"matchWidthOrHeight", {0.0, 1.0}},  {"fillRate", {0.0, 1.0}},
    {"fitToBoardUpTo", {1.0, 1000.0}},   {"rimLineWidth", {0.0, 10.0}},
};

ValueRange RangeOf(std::string_view name) {
  for (const NamedRange& r : kFileRanges) {
    if (r.name == name) return r.range;
  }
  for (const SceneValueName& v : kSceneValueNames) {
    if (v.name == name) return v.range;
  }
  return {0.0, 0.0};  // a name without a range accepts nothing
}

bool InRange(double v, ValueRange range) { return std::isfinite(v) && v >= range.min && v <= range.max; }

// Uses the stream's default of six significant digits: 0.1 prints as 0.1 and 10000 as 10000, while
// 1000000 becomes 1e+06. The text is for messages; comparisons use the doubles.
std::string FormatBound(double v) {
  std::ostringstream text;
  text << v;
  return text.str();
}

void ReadColor(const json& node, const char* key, engine::Color& out, engine::Log& log) {
  // An absent key is no error: the default stays and nothing is logged. contains is also false
  // when the section itself is not an object, so at() is reached only for a key that exists.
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
  // The 0.0 keeps get<double> away from a string, where it would throw; the first test below
  // rejects such an entry whatever this number is.
  const double number = v.is_number() ? v.get<double>() : 0.0;
  // For an int field 3 passes, while 3.0 and 3.5 are both refused, since the parser stores them as
  // floating point.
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

// A snapshot: a value changed in v afterwards does not reach the solver's numbers.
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
  // A scene file is a few kilobytes; one far larger is not ours.
  std::string error;
  const auto content = engine::ReadDataFile(file, error, kMaxSceneFileBytes);
  if (!content) {
    log.WriteError("cannot read the scene values " + file.string() + " (" + error +
                   "); using the built-in values");
    return {};
  }
  // The parser returns DataText as the file has it and the folder is added below, so
  // assets/scene.json naming levels.txt gives assets/levels.txt. An override applied later
  // replaces the whole path.
  SceneValues values = ParseSceneValues(*content, file.string(), log);
  // A file named in the data file sits beside it; one given on the command line is the shell's.
  if (!values.levelEditDataText.empty())
    values.levelEditDataText = (file.parent_path() / values.levelEditDataText).string();
  return values;
}

SceneValues ParseSceneValues(std::string_view content, std::string_view sourceName, engine::Log& log) {
  SceneValues values;
  // With exceptions off, broken text gives a discarded value instead of throwing. The root must
  // also be an object, because value() below throws on any other kind.
  json root = json::parse(content, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    log.WriteError("the scene values " + std::string(sourceName) +
                   " are not valid JSON; using the built-in values");
    return values;
  }
  // Takes the place of an absent section, so that its reads find no key and leave the defaults.
  // value() returns a copy, and each const reference keeps that temporary alive to the end of the
  // function.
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
    // Collected apart so that the default palette survives a list with no usable colour; otherwise
    // the list replaces the palette as a whole.
    std::vector<engine::Color> palette;
    for (const json& c : colors.at("DotsColors")) {
      // Counts accepted colours, not entries: a bad entry takes no place, and the first entry
      // after 64 good ones ends the loop with one log line.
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

const std::string& SceneValueNames() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The list starts with "speed, Level, tmp_level" and ends with "Daily.date=YYYY-MM-DD",
  // where form supplies the part after the name.
  static const std::string names = [] {
    std::string list;
    for (const SceneValueName& v : kSceneValueNames)
      list += (list.empty() ? "" : ", ") + std::string(v.name) + std::string(v.form);
    return list;
  }();
  return names;
}

std::string ApplySceneOverride(SceneValues& values, std::string_view assignment) {
  // Splits at the first equals sign, so the value may hold more of them:
  // LevelEdit.DataText=a=b.txt gives the value a=b.txt.
  const std::size_t eq = assignment.find('=');
  if (eq == std::string_view::npos)
    return "expected NAME=VALUE, got '" + std::string(assignment.substr(0, kMaxPictureNameBytes)) + "'";
  std::string_view name = assignment.substr(0, eq);
  const std::string_view value = assignment.substr(eq + 1);
  for (const SceneValueName& v : kSceneValueNames) {
    if (name != v.name) continue;
    const std::string prefix = "scene value " + std::string(name) + " needs ";
    const std::string bounds = " from " + FormatBound(v.range.min) + " to " + FormatBound(v.range.max);
    // get_if gives a pointer to the stored member pointer, or null for another kind, hence the
    // double star: *field is the member pointer and values.* applies it. Each branch checks before
    // it stores, so an error leaves the values unchanged.
    if (const auto field = std::get_if<float SceneValues::*>(&v.field)) {
      float number = 0.0f;
      if (!engine::ParseNumber(value, number) || !InRange(number, v.range))
        return prefix + "a number" + bounds;
      values.** field = number;
    } else if (const auto whole = std::get_if<int SceneValues::*>(&v.field)) {
      int number = 0;
      if (!engine::ParseNumber(value, number) || !InRange(number, v.range))
        return prefix + "a whole number" + bounds;
      values.** whole = number;
    } else if (const auto flag = std::get_if<bool SceneValues::*>(&v.field)) {
      if (value != "true" && value != "1" && value != "false" && value != "0")
        return prefix + "true or false";
      values.** flag = value == "true" || value == "1";
    } else if (const auto text = std::get_if<std::string SceneValues::*>(&v.field)) {
      if (value.empty()) return prefix + "a file name";
      values.** text = std::string(value);
    } else {
      // Of the variant's five kinds only the optional day is left. A new kind would also end up
      // here, where std::get does not fit it, so it needs a branch of its own above.
      const std::optional<int> day = ParseDayText(value);
      if (!day) return prefix + "a date YYYY-MM-DD from 1970-01-01 to 9999-12-31";
      values.*std::get<std::optional<int> SceneValues::*>(v.field) = day;
    }
    return {};
  }
  if (name.size() > kMaxPictureNameBytes) name = name.substr(0, kMaxPictureNameBytes);
  return "unknown scene value '" + std::string(name) + "' (known: " + SceneValueNames() + ")";
}

}  // namespace Vessik::Duovex
