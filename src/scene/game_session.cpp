#include "scene/game_session.hpp"

#include "engine/ui.hpp"
#include "game/game_manager.hpp"
#include "game/level_manager.hpp"
#include "platform/desktop/data_dir.hpp"
#include "platform/desktop/jsonl_analytics.hpp"
#include "platform/sqlite/sqlite_store.hpp"

namespace Vessik::Duovex {

GameSession::GameSession(engine::Log& log) : log_(log), localization_(log) {}

GameSession::~GameSession() {
  // The world goes first: its components still talk to the store and the texts while they are destroyed.
  world_.reset();
}

std::unique_ptr<GameSession> GameSession::Create(const SessionOptions& options, engine::Log& log,
                                                 std::string& error) {
  SceneValues values = LoadSceneValues(options.assetsDir / "scene.json", log);
  for (const std::string& assignment : options.sceneOverrides) {
    error = ApplySceneOverride(values, assignment);
    if (!error.empty()) return nullptr;
  }

  std::unique_ptr<GameSession> session(new GameSession(log));
  session->dataDir_ = options.dataDir;
  if (session->dataDir_.empty()) {
    if (auto dir = platform::DefaultDataDir()) session->dataDir_ = *dir;
  }
  if (session->dataDir_.empty()) {
    log.WriteError("no data folder (neither XDG_DATA_HOME nor HOME is set); progress is kept in memory only");
    session->store_ = std::make_unique<engine::MemoryStore>();
  } else {
    session->store_ = platform::SqliteStore::OpenOrInMemory(session->dataDir_, log);
    session->analytics_ = std::make_unique<platform::JsonlAnalytics>(session->dataDir_ / "events.jsonl");
  }
  session->localization_.LoadFile(options.assetsDir / "texts.tsv");

  session->world_ = std::make_unique<engine::World>(log, *session->store_, options.seed);
  engine::World& world = *session->world_;
  world.SetLocalization(&session->localization_);
  world.SetScreenSize(options.screenSize);
  world.BeginLoad();
  session->scene_ = BuildBoardScene(world, values, LoadLevelTable(options.assetsDir / "levels.tsv", log),
                                    session->analytics_.get());
  world.EndLoad();
  world.StartPending();
  return session;
}

void GameSession::StartPlay() {
  if (scene_.inGameOverlay != nullptr) scene_.inGameOverlay->SetActive(true);
  game().isGaming = true;
  game().OnclickedPlay();
}

bool GameSession::Press(const std::string& name) {
  engine::Node* node = world_->Find(name);
  auto* button = node != nullptr ? node->GetComponent<engine::Button>() : nullptr;
  if (button == nullptr || !button->isActiveAndEnabled() || !button->interactable) return false;
  button->Click();
  return true;
}

void GameSession::Background() { world_->NotifyPause(true); }

void GameSession::Foreground() { world_->NotifyPause(false); }

void GameSession::Quit() {
  if (quit_) return;
  quit_ = true;
  world_->NotifyQuit();
}

}  // namespace Vessik::Duovex
