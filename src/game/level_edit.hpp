#pragma once
// The level designer's tool, switched by two scene flags and acting once, when it starts: DoPrint writes the
// level numbers and dot counts of the authored table to the debug log in five lines; DoReset overwrites the
// level numbers, dot counts and AngleSet of the table's entries, in memory and for this run only, with the
// rows of the level-data text. Printing comes first, so with both flags the printed values are the authored
// ones. During normal play both flags are off and the tool does nothing.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "game/level_data_text.hpp"

namespace Vessik::Duovex {

class LevelManager;

class LevelEdit : public engine::Component {
 public:
  // Scene values.
  std::optional<std::string> DataText;  // the level-data text; absent: DoReset does nothing
  std::string LevelString = "levelNumber";
  std::string LevelString1 = "DotsToTopList";
  std::string LevelString2 = "DotsOnTop";
  std::string LevelString3 = "DotsToBtmList";
  std::string LevelString4 = "DotsOnBtm";
  std::string LevelString5 = "AngleSet";  // never printed or extended
  bool DoPrint = false;
  bool DoReset = false;
  std::vector<EditLevelData> EditLevelDatas;  // rows parsed from the text, after any set in the scene
  LevelManager* levelManager = nullptr;       // owner of the authored table; null: the live level manager
  // Told the level numbers whose values an overwrite changed (not called when none did), so that the scene
  // can have them checked.
  std::function<void(const std::vector<int>& changedLevels)> onTableEdited;

  void Start() override;

  // Parses DataText into EditLevelDatas; false when a line stopped the import (the error is logged).
  bool init();
  LevelDataLine CreateNewLevel(std::string_view content) const { return ParseLevelDataLine(content); }
  void EditLevel();
  void PrintLevelData();
  void PrintData();
  void TemString(const std::string& text) { LevelString += text; }
  void TemString1(const std::string& text) { LevelString1 += text; }
  void TemString2(const std::string& text) { LevelString2 += text; }
  void TemString3(const std::string& text) { LevelString3 += text; }
  void TemString4(const std::string& text) { LevelString4 += text; }

 private:
  LevelManager* table() const;
};

}  // namespace Vessik::Duovex
