#pragma once
// Builds the board's part of the scene: camera, backdrop, the two circles with their rims and centre balls,
// the holder of loose dots, the dot template, the in-game overlay with the level caption and the two
// counters, and the controller components with their fields filled from the scene values.

#include "scene/scene_values.hpp"

namespace engine {
class Analytics;
class Node;
class World;
}  // namespace engine

namespace Vessik::Duovex {

class GameManager;
class LevelManager;
class DataManager;

struct BoardScene {
  GameManager* gameManager = nullptr;
  LevelManager* levelManager = nullptr;
  DataManager* dataManager = nullptr;
  engine::Node* canvas = nullptr;         // the UI canvas every screen hangs under
  engine::Node* inGameOverlay = nullptr;  // "InterGameUI"
};

// Adds the board to `world` while the world is loading (between BeginLoad and EndLoad). `levels` is the
// authored level table.
BoardScene BuildBoardScene(engine::World& world, const SceneValues& values,
                           std::vector<std::shared_ptr<class Level>> levels, engine::Analytics* analytics);

}  // namespace Vessik::Duovex
