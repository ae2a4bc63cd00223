#pragma once
// Small level tables and scene values for the tests of the levels tools.

#include <memory>
#include <string>
#include <vector>

#include "app/levels_replay.hpp"
#include "engine/core/log.hpp"
#include "game/level_manager.hpp"
#include "scene/scene_values.hpp"
#include "support/level_builder.hpp"
#include "support/solver_fixtures.hpp"

namespace support {

// A spread of turning styles: linear one way, eased back and forth, restarts, unequal rims, a bouncing rim.
inline std::shared_ptr<const Vessik::Duovex::LevelTable> VarietyTable() {
  auto table = std::make_shared<Vessik::Duovex::LevelTable>();
  const Vessik::Duovex::Level levels[] = {
      LevelBuilder().Number(1).Turn(9.0f).Ease(1).Loop(2).Top(3, 1).Bottom(3, 1).Build(),
      LevelBuilder().Number(2).Turn(7.0f).Ease(4).Loop(1).Top(5, 2).Bottom(4, 3).Build(),
      LevelBuilder().Number(3).Turn(6.5f).Ease(6).Loop(0).Ratios(1.2f, 0.85f).Top(6, 3).Bottom(6, 2).Build(),
      LevelBuilder().Number(4).Turn(5.0f).Ease(9).Loop(1).Ratios(0.9f, 1.15f).Top(8, 4).Bottom(7, 4).Build(),
      LevelBuilder().Number(5).Turn(8.0f).Ease(30).Loop(2).Ratios(1.0f, 1.1f).Top(6, 2).Bottom(6, 3).Build(),
      LevelBuilder().Number(6).Turn(6.0f).Ease(1).Loop(0).Ratios(1.0f, 0.7f).Top(4, 0).Bottom(7, 5).Build(),
  };
  for (const Vessik::Duovex::Level& L : levels) table->push_back(std::make_shared<Vessik::Duovex::Level>(L));
  return table;
}

inline Vessik::Duovex::SceneValues DefaultSceneValues() {
  engine::Log log;
  return Vessik::Duovex::LoadSceneValues(std::string(DUOVEX_ASSETS_DIR) + "/scene.json", log);
}

}  // namespace support
