#pragma once
// Holds the authored table of levels and answers which record a level number gets.

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "game/level.hpp"

namespace engine {
class KeyValueStore;
class Log;
}  // namespace engine

namespace Vessik::Duovex {

class LevelManager : public engine::Component {
 public:
  static thread_local LevelManager* self;  // the live level manager of this thread's world, if any

  // Entry k is the record of level k + 1. The table owns its records; GetLevel hands out the entry itself.
  std::vector<std::shared_ptr<Level>> levels;

  // The table entry for `level` (1-based) when a live manager has one, else a new record of the rule (which
  // may write to `store` for numbers past the last level). Never null.
  static std::shared_ptr<Level> GetLevel(int level, engine::KeyValueStore& store);

  void Awake() override;
  void OnDestroy() override;
};

// Reads a level table file: a header line, then one tab-separated row per level in order with the twelve
// fields of Level. A malformed row is reported with its line number and replaced by the rule's record, so
// every later level keeps its number. A row is malformed unless: each dot count is 0 to 40, rotateDelay is
// 0.1 to 600 seconds, each speed ratio 0 to 10, sizeRayonRation 0 to 1 (all finite), the loop code 0 to 2
// and AngleSet -360 to 360. At most 100000 rows are read. Returns the table (empty when the file cannot be
// read).
std::vector<std::shared_ptr<Level>> LoadLevelTable(const std::filesystem::path& file, engine::Log& log);
std::vector<std::shared_ptr<Level>> ParseLevelTable(std::string_view content, std::string_view sourceName,
                                                    engine::Log& log);

}  // namespace Vessik::Duovex
