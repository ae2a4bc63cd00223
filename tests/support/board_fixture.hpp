#pragma once
// A board in a world of its own: memory store, captured log, recorded analytics and hooks, and a small level
// table made in code, so each test controls the geometry it needs.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/ui.hpp"
#include "game/dot_manager.hpp"
#include "game/game_manager.hpp"
#include "game/level.hpp"
#include "scene/board_scene.hpp"
#include "scene/scene_values.hpp"
#include "support/level_builder.hpp"
#include "support/service_doubles.hpp"

namespace support {

// `count` levels that all have the same counts.
inline std::vector<std::shared_ptr<Vessik::Duovex::Level>> UniformTable(int count, int toTop, int onTop,
                                                                        int toBtm, int onBtm) {
  std::vector<std::shared_ptr<Vessik::Duovex::Level>> table;
  for (int n = 1; n <= count; ++n) {
    table.push_back(LevelBuilder().Number(n).Top(toTop, onTop).Bottom(toBtm, onBtm).Shared());
  }
  return table;
}

struct HookCounts {
  int shoot = 0, pass = 0, fail = 0, interstitial = 0, rate = 0, randomShow = 0, showLock = 0, hideLock = 0;
  std::vector<std::string> missions;  // "add4", "set0=7", ...
};

class Board {
 public:
  using Preset = std::function<void(engine::MemoryStore&)>;

  // `preset` fills the store before the board is built.
  explicit Board(std::vector<std::shared_ptr<Vessik::Duovex::Level>> levels, const Preset& preset = {},
                 const Vessik::Duovex::SceneValues& values = {},
                 std::uint64_t seed = engine::Random::kDefaultSeed)
      : capture(log), localization(log) {
    localization.LoadFile(std::string(DUOVEX_ASSETS_DIR) + "/texts.tsv");
    if (preset) preset(store);
    world = std::make_unique<engine::World>(log, store, seed);
    world->SetLocalization(&localization);
    world->BeginLoad();
    scene = Vessik::Duovex::BuildBoardScene(*world, values, std::move(levels), &analytics);
    Vessik::Duovex::BoardHooks& h = scene.gameManager->hooks;
    h.playShootSound = [this] { ++hooks.shoot; };
    h.playPassSound = [this] { ++hooks.pass; };
    h.playFailSound = [this] { ++hooks.fail; };
    h.showInterstitialAd = [this] { ++hooks.interstitial; };
    h.rateUIAutoShow = [this] { ++hooks.rate; };
    h.randomShowCtrl = [this] { ++hooks.randomShow; };
    h.showLockBtn = [this] { ++hooks.showLock; };
    h.hideLockBtn = [this] { ++hooks.hideLock; };
    h.addMissionNum = [this](int m) { hooks.missions.push_back("add" + std::to_string(m)); };
    h.setMissionNum = [this](int m, int v) {
      hooks.missions.push_back("set" + std::to_string(m) + "=" + std::to_string(v));
    };
    world->EndLoad();
    world->StartPending();
  }

  Vessik::Duovex::GameManager& g() { return *scene.gameManager; }

  // What the main menu's play control does.
  void Play() {
    g().isGaming = true;
    g().OnclickedPlay();
  }
  void Tap() { world->input().RecordPointerDown({540.0f, 960.0f}); }
  void Frame() { world->Frame(world->time().fixedDeltaTime); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Runs frames until `done` holds (checked after each frame); returns the frames run, or -1 past `limit`.
  int FramesUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      Frame();
      if (done()) return i;
    }
    return -1;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : capture.lines()) n += l == line ? 1 : 0;
    return n;
  }
  int Builds() const { return Count("***** CreateGame *****"); }
  // Taps and waits until the pair is fixed (or the level ended).
  void ShootAndWait() {
    Tap();
    Frame();
    FramesUntil([this] { return g().canShoot || g().isGameOver; });
  }
  // Live dots under a holder node.
  std::vector<Vessik::Duovex::DotManager*> DotsUnder(const char* path) {
    std::vector<Vessik::Duovex::DotManager*> out;
    engine::Node* holder = world->Find(path);
    for (std::size_t i = 0; holder != nullptr && i < holder->childCount(); ++i) {
      engine::Node* n = holder->GetChild(i);
      if (!n->isDestroyed()) out.push_back(n->GetComponent<Vessik::Duovex::DotManager>());
    }
    return out;
  }

  engine::Log log;
  engine::LogCapture capture;
  engine::MemoryStore store;
  engine::Localization localization;
  RecordingAnalytics analytics;
  HookCounts hooks;
  std::unique_ptr<engine::World> world;
  Vessik::Duovex::BoardScene scene;
};

}  // namespace support
