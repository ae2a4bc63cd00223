#pragma once
// Small level tables and scene values for the tests of the levels tools.

#include <memory>
#include <string>
#include <vector>

#include "app/levels_replay.hpp"
#include "engine/core/log.hpp"
#include "game/level_manager.hpp"
#include "scene/scene_values.hpp"
#include "support/solver_fixtures.hpp"

namespace support {

inline Vessik::Duovex::Level MakeLevel(int n, float delay, int ease, int loop, float ratioTop,
                                       float ratioBottom, int queueTop, int onTop, int queueBottom,
                                       int onBottom) {
  Vessik::Duovex::Level L =
      MakeLevel(delay, ease, loop, queueTop, onTop, queueBottom, onBottom, ratioTop, ratioBottom);
  L.levelNumber = n;
  return L;
}

// A spread of turning styles: linear one way, eased back and forth, restarts, unequal rims, a bouncing rim.
inline std::shared_ptr<const Vessik::Duovex::LevelTable> VarietyTable() {
  auto table = std::make_shared<Vessik::Duovex::LevelTable>();
  const Vessik::Duovex::Level levels[] = {
      MakeLevel(1, 9.0f, 1, 2, 1.0f, 1.0f, 3, 1, 3, 1),  MakeLevel(2, 7.0f, 4, 1, 1.0f, 1.0f, 5, 2, 4, 3),
      MakeLevel(3, 6.5f, 6, 0, 1.2f, 0.85f, 6, 3, 6, 2), MakeLevel(4, 5.0f, 9, 1, 0.9f, 1.15f, 8, 4, 7, 4),
      MakeLevel(5, 8.0f, 30, 2, 1.0f, 1.1f, 6, 2, 6, 3), MakeLevel(6, 6.0f, 1, 0, 1.0f, 0.7f, 4, 0, 7, 5),
  };
  for (const Vessik::Duovex::Level& L : levels) table->push_back(std::make_shared<Vessik::Duovex::Level>(L));
  return table;
}

inline Vessik::Duovex::SceneValues DefaultSceneValues() {
  engine::Log log;
  return Vessik::Duovex::LoadSceneValues(std::string(DUOVEX_ASSETS_DIR) + "/scene.json", log);
}

}  // namespace support
