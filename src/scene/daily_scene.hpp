#pragma once
// The daily challenge's part of the scene: the component that keeps the day, the record and the day's
// level (on a node "DailyChallenge"), the menu's control "MainUI/BtnDaily" (main_menu.json), the result
// panel "DailyResult" (daily_result.json), and the component that runs them.

#include <filesystem>

#include "scene/scene_values.hpp"

namespace engine {
class World;
}

namespace Vessik::Duovex {

class DailyChallenge;
class DailyUI;
struct BoardScene;
struct ScreensScene;

struct DailyScene {
  DailyChallenge* daily = nullptr;
  DailyUI* ui = nullptr;
};

// Adds the daily challenge while the world is loading, after the screens and before the services (whose
// share panel draws over the result panel).
DailyScene BuildDailyScene(engine::World& world, const BoardScene& board, const ScreensScene& screens,
                           const SceneValues& values, const std::filesystem::path& assetsDir);

}  // namespace Vessik::Duovex
