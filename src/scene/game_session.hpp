#pragma once
// One running game: the store, the texts, analytics, the world and its scene, wired together. The
// headless runner, the screenshot tool and the window each drive a session.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/pointer_router.hpp"
#include "scene/ads_scene.hpp"
#include "scene/board_scene.hpp"
#include "scene/daily_scene.hpp"
#include "scene/screens_scene.hpp"
#include "scene/services_scene.hpp"

namespace platform {
class BackgroundStore;
class DataFolderLock;
class HouseAds;
class JsonlAnalytics;
}  // namespace platform

namespace Vessik::Duovex {

struct SessionOptions {
  std::filesystem::path assetsDir;
  std::filesystem::path dataDir;  // empty: the user's data folder
  std::uint64_t seed = engine::Random::kDefaultSeed;
  std::vector<std::string> sceneOverrides;  // "NAME=VALUE"
  engine::Vec2 screenSize{1080.0f, 1920.0f};
  std::string deviceLanguage;             // English name of the device's language ("French"); empty: unknown
  engine::UrlOpener* urls = nullptr;      // not owned, outlives the session; null: addresses are only logged
  engine::AudioBackend* audio = nullptr;  // not owned, outlives the session; null: silent
  bool desktop = false;                   // the services reach the player's desktop (see BackendPlaces)
  // The saved progress is written by a thread of its own, or (where there are no threads) within each flush.
  bool storeOnThread = true;
  std::function<void()> afterSave;  // after each write of the saved progress; may be empty
};

class GameSession {
 public:
  // Builds the session; returns null with `error` set when an option is unusable (a bad scene override) or
  // another copy of the game holds the data folder (the error then starts with "another copy of Duovex").
  // Unreadable data files and stores are logged and fall back to defaults instead.
  static std::unique_ptr<GameSession> Create(const SessionOptions& options, engine::Log& log,
                                             std::string& error);
  // Create in two steps, for a caller with something else to wait for (a window waits for the display):
  // Read opens the saved progress and reads the data files (null with `error` set, as Create) and needs no
  // world, so it may run on another thread while nothing else writes to `log`; Build then makes the world
  // and its scene on the thread that will run it.
  static std::unique_ptr<GameSession> Read(const SessionOptions& options, engine::Log& log,
                                           std::string& error);
  static std::unique_ptr<GameSession> Build(std::unique_ptr<GameSession> read, const SessionOptions& options);
  // Lets go of the layout files Read parsed: layouts built later read theirs again. Create does it after
  // Build; a window does it once its first frame is shown, so that freeing them does not delay that frame.
  void ReleaseReadAhead();
  ~GameSession();

  engine::World& world() { return *world_; }
  GameManager& game() { return *scene_.gameManager; }
  engine::KeyValueStore& store() { return *store_; }
  engine::Localization& localization() { return localization_; }
  const BoardScene& scene() const { return scene_; }
  const ServicesScene& services() const { return services_; }
  const AdsScene& adsScene() const { return adsScene_; }
  const DailyScene& daily() const { return daily_; }
  ServiceBackends& serviceBackends() { return *backends_; }
  platform::HouseAds& ads() { return *ads_; }
  const SceneValues& sceneValues() const { return values_; }  // as loaded, with the overrides applied
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // Presses the main menu's play control: the menu leaves, then play starts. False when the control is
  // not shown (play has started already).
  bool PressPlay();
  // Presses the menu's daily control: the menu leaves for the day's level (or the day's result shows, once
  // it is cleared). False when the control is not shown.
  bool PressDaily();
  // Play at once, as at the end of the menu's exit: the menu hides, the overlay shows, taps reach the board
  // and the rims start turning. For tools and tests that skip the menu.
  void StartPlay();
  // The control found by `name`: a node name, or a path whose parts name the node and ancestors of it in
  // order ("SettingUI/BtnRate"). Null with `error` set when the name is absent, ambiguous (more than one
  // shown node matches), inactive, or names no interactable control.
  engine::Button* FindControl(const std::string& name, std::string& error);
  // Clicks the control FindControl finds, at once and wherever it is (tools and tests; scripts press
  // through the pointer). Returns the error text, empty when it clicked.
  std::string Press(const std::string& name);
  // The primary pointer of this game: the window's mouse and touch, and scripts, press through it.
  engine::PointerRouter& pointer() { return pointer_; }
  // Runs one frame of `realDeltaSeconds`, then clicks the control a release of this frame let go over.
  void Frame(float realDeltaSeconds);
  const ScreensScene& screens() const { return screens_; }
  // "menu", "leaving", "playing", or "daily" while the daily challenge is on the board.
  std::string screen() const;
  // The app goes to the background, comes back, or quits (the store is flushed; the session's end waits for
  // that flush to reach the disk).
  void Background();
  void Foreground();
  void Quit();
  // Writes out buffered analytics when the last write is a second old, and lets the oldest events make room
  // while the progress cannot be saved; the runners call it every frame.
  void FlushIfDue();
  // While the progress cannot be saved and the disk is short, removes the oldest events; true when it did.
  bool MakeRoomForProgress();

 private:
  explicit GameSession(engine::Log& log);

  engine::Log& log_;
  std::filesystem::path dataDir_;
  // Held for the session's life, and let go only after the store (declared after it) has written its last.
  std::unique_ptr<platform::DataFolderLock> folderLock_;
  std::unique_ptr<engine::KeyValueStore> store_;
  engine::Localization localization_;
  std::unique_ptr<engine::Analytics> analytics_;
  platform::JsonlAnalytics* events_ = nullptr;       // analytics_ as the event files it is, where it is
  platform::BackgroundStore* background_ = nullptr;  // store_ as the file behind a writer, where it is
  std::unique_ptr<platform::HouseAds> ads_;          // outlives the world: its ad objects call back into it
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<ServiceBackends> backends_;  // used by the world's components: goes after the world
  BoardScene scene_;
  ServicesScene services_;
  ScreensScene screens_;
  AdsScene adsScene_;
  DailyScene daily_;
  SceneValues values_;
  engine::PointerRouter pointer_;
  // Read, and handed to the scene by Build.
  std::optional<std::string> appList_;
  std::vector<std::shared_ptr<Level>> levels_;
  std::shared_ptr<const engine::ParsedLayouts> layouts_;  // the layout files, parsed on the reader's thread
  bool quit_ = false;
  std::chrono::steady_clock::time_point lastFlush_ = std::chrono::steady_clock::now();
};

}  // namespace Vessik::Duovex
