/*
 * Adds the level-edit component and ties it to the level table in two steps, because it is created
 * before the level manager is. Once connected, an edit of the table runs the solver's check over
 * the changed levels and logs its warnings.
 */
#include "scene/level_edit_scene.hpp"

#include <fstream>
#include <iterator>

#include "engine/core/data_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "game/level_data_check.hpp"
#include "game/level_edit.hpp"
#include "game/level_manager.hpp"
#include "game/solver/board_geometry.hpp"
#include "scene/scene_values.hpp"

namespace Vessik::Duovex {

namespace {

// An empty path quietly means no text; an unreadable file also gives none, but is logged.
std::optional<std::string> ReadDataText(const std::string& file, engine::Log& log) {
  if (file.empty()) return std::nullopt;
  std::string error;
  auto text = engine::ReadDataFile(file, error);
  if (!text) {
    log.WriteError("LevelEdit: cannot read the level-data text " + file + " (" + error +
                   "); the level table is left unchanged");
  }
  return text;
}

}  // namespace

LevelEdit& AddLevelEdit(engine::World& world, const SceneValues& values) {
  engine::Node& node = world.CreateNode("LevelEdit");
  return node.AddComponentWith<LevelEdit>([&](LevelEdit& edit) {
    edit.DoPrint = values.levelEditDoPrint;
    edit.DoReset = values.levelEditDoReset;
    // The file is read only when a reset is asked for, so a bad path does no harm otherwise.
    if (values.levelEditDoReset) edit.DataText = ReadDataText(values.levelEditDataText, world.log());
  });
}

void ConnectLevelEdit(LevelEdit& edit, LevelManager& levels, const SceneValues& values) {
  edit.levelManager = &levels;
  engine::World* world = &edit.world();
  // The geometry is worked out once and kept in the callback by value; the world and the manager
  // are held as bare pointers, so both must outlive its last call.
  edit.onTableEdited = [world, manager = &levels,
                        geometry = BoardGeometry::FromScene(BoardNumbersOf(values))](
                           const std::vector<int>& changed) {
    world->log().Write("LevelEdit: " + std::to_string(changed.size()) +
                       (changed.size() == 1 ? " level" : " levels") + " changed; checking with the solver");
    for (const std::string& warning : CheckEditedLevels(geometry, manager->levels, changed)) {
      world->log().WriteError(warning);
    }
  };
}

}  // namespace Vessik::Duovex
