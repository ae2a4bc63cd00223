#pragma once
// The mission window's part of the scene: the window "MissionUI" with its rows under "MissionList" and the
// close control "BtnClose", the component that keeps the rows, and the board's mission hooks connected to it.

namespace engine {
class Node;
class World;
}  // namespace engine

namespace Vessik::Duovex {

class GameManager;
class MissionManager;
struct SceneValues;

// Adds the mission window under `canvas` while the world is loading, and points the board's mission hooks
// at it.
MissionManager& BuildMissionScene(engine::World& world, engine::Node& canvas, GameManager& board,
                                  const SceneValues& values);

}  // namespace Vessik::Duovex
