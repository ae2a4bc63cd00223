#pragma once
// The mission window's part of the scene, built from layout files under assets/ui: the window "MissionUI"
// (mission_ui.json) with its six rows under "MissionList" copied from the row template (mission_item.json)
// and its close control "BtnClose", the overlay's control "GameUI/BtnMission" with the notice marker
// "pointAni" (mission_button.json), the component that keeps the rows, and the board's mission hooks.

#include <filesystem>

namespace engine {
class World;
}

namespace Vessik::Duovex {

class MissionManager;
struct BoardScene;
struct ScreensScene;

// Adds the mission window while the world is loading, after the screens (it draws over them).
MissionManager& BuildMissionScene(engine::World& world, const BoardScene& board, const ScreensScene& screens,
                                  const std::filesystem::path& assetsDir);

}  // namespace Vessik::Duovex
