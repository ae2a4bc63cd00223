/*
 * Turns the level table's text into records and serves them by level number. LoadLevelTable reads
 * the file and hands its text to ParseLevelTable, which checks each row with ParseRow and puts the
 * computed record in place of one that fails, so entry k stays the record of level k + 1. GetLevel
 * looks in the live manager's table and falls back to the same computed rule for numbers the table
 * does not cover. An empty table in the live manager therefore leaves every level to the rule.
 */
#include "game/level_manager.hpp"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/data_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/number_text.hpp"

namespace Vessik::Duovex {

thread_local LevelManager* LevelManager::self = nullptr;

void LevelManager::Awake() { self = this; }

void LevelManager::OnDestroy() {
  // Compared first, so that destroying an older manager after a newer one has awoken does not
  // clear the newer one's pointer.
  if (self == this) self = nullptr;
}

std::shared_ptr<Level> LevelManager::GetLevel(int level, engine::KeyValueStore& store) {
  // Widened before subtracting, because INT_MIN - 1 would overflow an int; level 0 becomes index
  // -1 and takes the computed record.
  const long long index = static_cast<long long>(level) - 1;
  if (index >= 0 && self != nullptr && index < static_cast<long long>(self->levels.size())) {
    return self->levels[static_cast<std::size_t>(index)];
  }
  return std::make_shared<Level>(level, &store);
}

namespace {

// What one row may hold besides the dot counts and AngleSet of level.hpp: turns of a tenth of a second to
// ten minutes, and speed ratios up to 10.
constexpr float kMinTurnSeconds = 0.1f;
constexpr float kMaxTurnSeconds = 600.0f;
constexpr float kMaxSpeedRatio = 10.0f;
// Rows past this are not read: the table holds 1200 levels, and a far longer file is not ours.
constexpr int kMaxRows = 100000;

constexpr const char* kHeader =
    "levelNumber\tsizeRayonRation\trotateDelay\trotateEaseType\trotateLoopType\tratioRotationSpeedTOP\t"
    "ratioRotationSpeedBOTTOM\tDotsToTopList\tDotsOnTop\tDotsToBtmList\tDotsOnBtm\tAngleSet";

// Stream output keeps the limits short in messages: 0.1 prints as "0.1", where std::to_string
// would give "0.100000".
std::string Bound(float v) {
  std::ostringstream text;
  text << v;
  return text.str();
}

using engine::ParseNumber;

// Keeps empty fields, so two tabs in a row still enclose a field, and a line without tabs gives
// one field. The views point into the text behind `line` and must not outlive it.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return out;
}

// Fills `level` from the twelve fields; returns an error text, empty when the row is good.
std::string ParseRow(std::string_view line, int expectedNumber, Level& level) {
  const auto f = SplitTabs(line);
  if (f.size() != 12) return "expected 12 fields, found " + std::to_string(f.size());
  // Stops at the first field that fails, leaving `level` partly filled; the caller replaces the
  // whole record on any error.
  const bool ok = ParseNumber(f[0], level.levelNumber) && ParseNumber(f[1], level.sizeRayonRation) &&
                  ParseNumber(f[2], level.rotateDelay) && ParseNumber(f[3], level.rotateEaseType) &&
                  ParseNumber(f[4], level.rotateLoopType) && ParseNumber(f[5], level.ratioRotationSpeedTOP) &&
                  ParseNumber(f[6], level.ratioRotationSpeedBOTTOM) &&
                  ParseNumber(f[7], level.DotsToTopList) && ParseNumber(f[8], level.DotsOnTop) &&
                  ParseNumber(f[9], level.DotsToBtmList) && ParseNumber(f[10], level.DotsOnBtm) &&
                  ParseNumber(f[11], level.AngleSet);
  if (!ok) return "a field is not a number";
  // Catches gaps, repeats and swaps: of rows numbered 1 and 3, the second fails because 2 is
  // expected there.
  if (level.levelNumber != expectedNumber) {
    return "level number " + std::to_string(level.levelNumber) + " out of order, expected " +
           std::to_string(expectedNumber);
  }
  const auto dotsOk = [](int count) { return count >= 0 && count <= kMaxDotsPerList; };
  if (!dotsOk(level.DotsToTopList) || !dotsOk(level.DotsOnTop) || !dotsOk(level.DotsToBtmList) ||
      !dotsOk(level.DotsOnBtm)) {
    return "dot counts must be 0 to " + std::to_string(kMaxDotsPerList);
  }
  const auto within = [](float v, float low, float high) {
    return std::isfinite(v) && v >= low && v <= high;
  };
  if (!within(level.rotateDelay, kMinTurnSeconds, kMaxTurnSeconds)) {
    return "rotateDelay must be " + Bound(kMinTurnSeconds) + " to " + Bound(kMaxTurnSeconds) + " seconds";
  }
  if (!within(level.ratioRotationSpeedTOP, 0.0f, kMaxSpeedRatio) ||
      !within(level.ratioRotationSpeedBOTTOM, 0.0f, kMaxSpeedRatio)) {
    return "speed ratios must be 0 to " + Bound(kMaxSpeedRatio);
  }
  if (!within(level.sizeRayonRation, 0.0f, 1.0f)) return "sizeRayonRation must be 0 to 1";
  if (level.rotateLoopType < 0 || level.rotateLoopType > 2) return "loop code must be 0, 1 or 2";
  if (level.AngleSet < -kMaxAngleSet || level.AngleSet > kMaxAngleSet) {
    return "AngleSet must be " + std::to_string(-kMaxAngleSet) + " to " + std::to_string(kMaxAngleSet);
  }
  return {};
}

}  // namespace

std::vector<std::shared_ptr<Level>> ParseLevelTable(std::string_view content, std::string_view sourceName,
                                                    engine::Log& log) {
  std::vector<std::shared_ptr<Level>> table;
  std::size_t pos = 0;
  int lineNumber = 0;
  bool headerSeen = false;
  while (pos < content.size()) {
    std::size_t end = content.find('\n', pos);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (!headerSeen) {
      // The first line with content is consumed as the header even when it differs, so it never
      // becomes level 1.
      headerSeen = true;
      if (line != kHeader) {
        log.WriteError(std::string(sourceName) + ":" + std::to_string(lineNumber) + ": unexpected header");
      }
      continue;
    }
    // Reached only by a further row, so a table of exactly 100000 rows gives no error, even with
    // blank lines after it.
    if (table.size() == kMaxRows) {
      log.WriteError(std::string(sourceName) + ":" + std::to_string(lineNumber) + ": more than " +
                     std::to_string(kMaxRows) + " levels; the rest are not read");
      break;
    }
    const int number = static_cast<int>(table.size()) + 1;
    auto level = std::make_shared<Level>();
    const std::string error = ParseRow(line, number, *level);
    // The replacement is built with a null store so that loading cannot write progress: given a
    // store, the rule would save maxLevel for a failed row past 1200.
    if (!error.empty()) {
      log.WriteError(std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + error + "; level " +
                     std::to_string(number) + " uses the computed record");
      *level = Level(number, nullptr);
    }
    table.push_back(std::move(level));
  }
  return table;
}

std::vector<std::shared_ptr<Level>> LoadLevelTable(const std::filesystem::path& file, engine::Log& log) {
  std::string error;
  const auto text = engine::ReadDataFile(file, error);
  if (!text) {
    log.WriteError("cannot read the level table " + file.string() + " (" + error + ")");
    return {};
  }
  return ParseLevelTable(*text, file.filename().string(), log);
}

}  // namespace Vessik::Duovex
