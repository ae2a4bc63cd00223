/*
 * Runs the designer's two actions from Start. Printing gathers the table's values into label
 * strings and logs them; overwriting parses the text into rows, applies them to the table by
 * position and reports the changed levels. A parse error ends the run before the table is touched,
 * while an error during applying leaves the earlier rows in place.
 */
#include "game/level_edit.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/level_manager.hpp"

namespace Vessik::Duovex {

LevelManager* LevelEdit::table() const { return levelManager != nullptr ? levelManager : LevelManager::self; }

void LevelEdit::Start() {
  if (DoPrint) PrintLevelData();
  if (DoReset && DataText.has_value() && init()) EditLevel();
}

bool LevelEdit::init() {
  if (!DataText.has_value()) return true;
  // Parsing appends, so rows already set in the scene come first and take level 1 onward.
  const std::string error = ParseLevelDataText(*DataText, EditLevelDatas);
  if (error.empty()) return true;
  world().log().WriteError("LevelEdit: level-data text " + error + "; the level table is left unchanged");
  return false;
}

void LevelEdit::EditLevel() {
  LevelManager* manager = table();
  if (manager == nullptr) {
    world().log().WriteError("LevelEdit: no level table to edit");
    return;
  }
  std::vector<int> changed;
  const std::string error = ApplyLevelData(EditLevelDatas, manager->levels, &changed);
  if (!error.empty()) world().log().WriteError("LevelEdit: level-data " + error);
  if (!changed.empty() && onTableEdited) onTableEdited(changed);
}

void LevelEdit::PrintLevelData() {
  LevelManager* manager = table();
  if (manager == nullptr || manager->levels.empty()) return;
  for (const std::shared_ptr<Level>& entry : manager->levels) {
    // A null entry prints as a default record, all zeros, so the nth value of each line belongs to
    // the same entry.
    const Level l = entry ? *entry : Level();
    TemString(" " + std::to_string(l.levelNumber));
    TemString1(" " + std::to_string(l.DotsToTopList));
    TemString2(" " + std::to_string(l.DotsOnTop));
    TemString3(" " + std::to_string(l.DotsToBtmList));
    TemString4(" " + std::to_string(l.DotsOnBtm));
  }
  PrintData();
}

void LevelEdit::PrintData() {
  engine::Log& log = world().log();
  log.Write("--------------------------");
  log.Write(LevelString);
  log.Write(LevelString1);
  log.Write(LevelString2);
  log.Write(LevelString3);
  log.Write(LevelString4);
}

}  // namespace Vessik::Duovex
