#pragma once
// Builds the screens around the board from the layout files under assets/ui: the main menu, the in-game
// overlay, the settings panel, the language panel and the link notice, with the components that run them,
// and binds the menu's play control to the exit, the switch to play and the start of the board.

#include <filesystem>
#include <memory>
#include <string>

#include "scene/board_scene.hpp"

namespace engine {
class Node;
class ParsedLayouts;
class UiLayoutBuilder;
class World;
}  // namespace engine

namespace Vessik::Duovex {

class GameUIManager;
class LinkManager;
class MainUIController;
class SettingManager;
class SettingToggles;
class TransManager;

struct ScreensScene {
  std::shared_ptr<engine::UiLayoutBuilder> builder;  // with the theme loaded: for more layouts
  MainUIController* mainUI = nullptr;
  GameUIManager* gameUI = nullptr;
  SettingManager* settings = nullptr;
  SettingToggles* toggles = nullptr;
  TransManager* trans = nullptr;
  LinkManager* link = nullptr;
};

struct ScreensOptions {
  std::filesystem::path assetsDir;
  std::string deviceLanguage;  // English name of the device's language ("French"); empty: unknown
  std::shared_ptr<const engine::ParsedLayouts> layouts =
      nullptr;  // the ui folder read ahead; null: read as built
};

// Adds the screens while the world is loading, after the board.
ScreensScene BuildScreens(engine::World& world, const BoardScene& board, const ScreensOptions& options);

}  // namespace Vessik::Duovex
