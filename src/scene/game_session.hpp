#pragma once
// One running game: the store, the texts, analytics, the world and its scene, wired together. The
// headless runner, the screenshot tool and the window each drive a session.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/kv_store.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/world.hpp"
#include "scene/board_scene.hpp"

namespace Vessik::Duovex {

struct SessionOptions {
  std::filesystem::path assetsDir;
  std::filesystem::path dataDir;  // empty: the user's data folder
  std::uint64_t seed = engine::Random::kDefaultSeed;
  std::vector<std::string> sceneOverrides;  // "NAME=VALUE"
  engine::Vec2 screenSize{1080.0f, 1920.0f};
  engine::AudioBackend* audio = nullptr;  // not owned, outlives the session; null: silent
};

class GameSession {
 public:
  // Builds the session; returns null with `error` set when an option is unusable (a bad scene override).
  // Unreadable data files and stores are logged and fall back to defaults instead.
  static std::unique_ptr<GameSession> Create(const SessionOptions& options, engine::Log& log,
                                             std::string& error);
  ~GameSession();

  engine::World& world() { return *world_; }
  GameManager& game() { return *scene_.gameManager; }
  engine::KeyValueStore& store() { return *store_; }
  engine::Localization& localization() { return localization_; }
  const BoardScene& scene() const { return scene_; }
  const SceneValues& sceneValues() const { return values_; }  // as loaded, with the overrides applied
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // What the main menu's play control does: hide the start button, show the in-game overlay, let taps reach
  // the board, start play.
  void StartPlay();
  // Clicks the button on the node named `name`; false when there is no such active button.
  bool Press(const std::string& name);
  // The app goes to the background, comes back, or quits (the store is flushed; the session's end waits for
  // that flush to reach the disk).
  void Background();
  void Foreground();
  void Quit();

 private:
  explicit GameSession(engine::Log& log);

  engine::Log& log_;
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::KeyValueStore> store_;
  engine::Localization localization_;
  std::unique_ptr<engine::Analytics> analytics_;
  std::unique_ptr<engine::World> world_;
  BoardScene scene_;
  SceneValues values_;
  engine::Node* startButton_ = nullptr;  // "StartButton", until the main menu takes its place
  bool quit_ = false;
};

}  // namespace Vessik::Duovex
