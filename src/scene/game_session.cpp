#include "scene/game_session.hpp"

#include "engine/ui.hpp"
#include "game/game_manager.hpp"
#include "game/level_manager.hpp"
#include "platform/desktop/data_dir.hpp"
#include "platform/desktop/jsonl_analytics.hpp"
#include "platform/sqlite/background_store.hpp"
#include "scene/save_notice.hpp"

namespace Vessik::Duovex {

namespace {

// Until the main menu exists: a centred button that starts play. Colours are the palette's ButtonColor and
// ButtonTextColor; the border keeps the picture's rounded corners and lip unscaled.
engine::Node& AddStartButton(engine::Node& canvas, std::function<void()> onClick) {
  engine::Node& button = canvas.CreateChild("StartButton");
  auto& rt = button.AddComponent<engine::RectTransform>();
  rt.sizeDelta = {560.0f, 200.0f};
  auto& image = button.AddComponent<engine::Image>();
  image.picture = "images/button.png";
  image.color = {0.961f, 0.651f, 0.137f, 1.0f};
  image.sliceBorder = 56.0f;
  button.AddComponent<engine::Button>().AddListener(std::move(onClick));
  engine::Node& caption = button.CreateChild("Text");
  auto& crt = caption.AddComponent<engine::RectTransform>();
  crt.Stretch();
  crt.anchoredPosition = {0.0f, 4.0f};  // the lip at the bottom of the picture
  auto& label = caption.AddComponent<engine::Label>();
  label.fontSize = 84.0f;
  label.color = {0.118f, 0.133f, 0.188f, 1.0f};
  label.textKey = "BtnStart";
  return button;
}

}  // namespace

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
    session->store_ = platform::BackgroundStore::OpenOrInMemory(session->dataDir_, log);
    session->analytics_ = std::make_unique<platform::JsonlAnalytics>(session->dataDir_ / "events.jsonl");
  }
  session->localization_.LoadFile(options.assetsDir / "texts.tsv");

  session->world_ = std::make_unique<engine::World>(log, *session->store_, options.seed);
  engine::World& world = *session->world_;
  world.SetLocalization(&session->localization_);
  world.SetScreenSize(options.screenSize);
  world.SetAudioBackend(options.audio);
  world.BeginLoad();
  session->values_ = values;
  session->scene_ = BuildBoardScene(world, values, LoadLevelTable(options.assetsDir / "levels.tsv", log),
                                    session->analytics_.get());
  GameSession* self = session.get();
  session->startButton_ = &AddStartButton(*session->scene_.canvas, [self] { self->StartPlay(); });
  // A store in memory only saves nothing at all: the notice then stays.
  auto* background = dynamic_cast<platform::BackgroundStore*>(session->store_.get());
  AddSaveNotice(*session->scene_.canvas, background);
  world.EndLoad();
  world.StartPending();
  return session;
}

void GameSession::StartPlay() {
  if (startButton_ != nullptr) startButton_->SetActive(false);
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
