/*
 * Sets up one game and drives it from loading to quitting. Read loads the scene values, takes the
 * data folder and opens the store, then reads the texts and tables; Build makes the world on top
 * of these and wires the scenes into it in a fixed order, since later scene builders take the
 * results of earlier ones. A caller then steps Frame, calls FlushIfDue regularly and ends with
 * Quit. Saved progress outranks analytics: when the store cannot write for want of disk room,
 * event files are given up to make some.
 */
#include "scene/game_session.hpp"

#include "engine/core/node.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "game/daily/daily_challenge.hpp"
#include "game/game_manager.hpp"
#include "game/level_manager.hpp"
#include "game/progress_keys.hpp"
#include "platform/local/data_dir.hpp"
#include "platform/local/data_folder_lock.hpp"
#include "platform/local/house_ads.hpp"
#include "platform/local/jsonl_analytics.hpp"
#include "platform/sqlite/background_store.hpp"
#include "scene/level_edit_scene.hpp"
#include "scene/mission_scene.hpp"
#include "scene/save_notice.hpp"
#include "scene/ui_lookup.hpp"
#include "services/share_manager.hpp"
#include "ui/daily_ui.hpp"
#include "ui/main_ui_controller.hpp"

namespace Vessik::Duovex {

GameSession::GameSession(engine::Log& log) : log_(log), localization_(log) {}

GameSession::~GameSession() {
  // The world goes first: its components still talk to the store, the texts and the service backends while
  // they are destroyed.
  world_.reset();
  // Members are destroyed in reverse order of declaration, which would free backends_ before
  // world_; the two resets here turn that order round.
  backends_.reset();
}

std::unique_ptr<GameSession> GameSession::Create(const SessionOptions& options, engine::Log& log,
                                                 std::string& error) {
  std::unique_ptr<GameSession> session = Read(options, log, error);
  if (!session) return nullptr;
  session = Build(std::move(session), options);
  session->ReleaseReadAhead();
  return session;
}

// The builder is detached from the parsed layouts before the session drops its own reference to
// them. A session that has only been through Read has no builder yet, so just the reset applies.
void GameSession::ReleaseReadAhead() {
  if (screens_.builder) screens_.builder->ReadAheadFrom(nullptr);
  layouts_.reset();
}

std::unique_ptr<GameSession> GameSession::Read(const SessionOptions& options, engine::Log& log,
                                               std::string& error) {
  SceneValues values = LoadSceneValues(options.assetsDir / "scene.json", log);
  // Overrides apply in order, so a later one sees the values the earlier ones left. The first bad
  // one ends Read before the data folder is locked or any store is opened.
  for (const std::string& assignment : options.sceneOverrides) {
    error = ApplySceneOverride(values, assignment);
    if (!error.empty()) return nullptr;
  }

  std::unique_ptr<GameSession> session(new GameSession(log));
  session->values_ = values;
  session->dataDir_ = options.dataDir;
  if (session->dataDir_.empty()) {
    if (auto dir = platform::DefaultDataDir()) session->dataDir_ = *dir;
  }
  // Without a folder, analytics_, events_ and background_ all stay null, which is why the rest of
  // the session tests them before use.
  if (session->dataDir_.empty()) {
    log.WriteError("no data folder (neither XDG_DATA_HOME nor HOME is set); progress is kept in memory only");
    session->store_ = std::make_unique<engine::MemoryStore>();
  } else {
    // One game per data folder: a second copy would write over the first one's progress.
    auto lock =
        std::make_unique<platform::DataFolderLock>(platform::DataFolderLock::Acquire(session->dataDir_));
    // Leaving here comes before the store and the event file are opened, so this copy never starts
    // a writer on a folder that another one holds.
    if (lock->outcome() == platform::DataFolderLock::Outcome::TakenByAnother) {
      error = lock->TakenLine(session->dataDir_) + "; this copy quits and leaves it there";
      return nullptr;
    }
    if (lock->outcome() == platform::DataFolderLock::Outcome::Unavailable)
      log.WriteError("the data folder cannot be locked (" + lock->problem() + "); playing on");
    session->folderLock_ = std::move(lock);
    const auto writer = options.storeOnThread ? platform::BackgroundStore::Writer::Thread
                                              : platform::BackgroundStore::Writer::Caller;
    session->store_ = platform::BackgroundStore::OpenOrInMemory(session->dataDir_, log, writer,
                                                                options.afterSave, &keys::GrowsOnly);
    // Null when the store that came back is of another kind, such as one in memory; Quit and
    // MakeRoomForProgress then leave the writer alone.
    session->background_ = dynamic_cast<platform::BackgroundStore*>(session->store_.get());
    // The raw pointer is taken before the move because analytics_ holds the object only as
    // engine::Analytics, which hides the file operations MakeRoomForProgress needs.
    auto events = std::make_unique<platform::JsonlAnalytics>(session->dataDir_ / "events.jsonl", &log);
    session->events_ = events.get();
    session->analytics_ = std::move(events);
  }
  session->localization_.LoadFile(options.assetsDir / "texts.tsv");
  session->appList_ = ReadAppList(options.assetsDir, log);
  session->levels_ = LoadLevelTable(options.assetsDir / "levels.tsv", log);
  session->layouts_ = engine::ParsedLayouts::ReadFolder(options.assetsDir / "ui");
  return session;
}

std::unique_ptr<GameSession> GameSession::Build(std::unique_ptr<GameSession> session,
                                                const SessionOptions& options) {
  engine::Log& log = session->log_;
  const SceneValues& values = session->values_;
  platform::HouseAdsSettings adSettings;
  adSettings.fillRate = values.adFillRate;
  // XOR with a nonzero constant always gives a seed different from the world's, yet a repeatable
  // one: the same options.seed gives the same ad seed on each run, and a seed of 0 gives 0xad5ad5.
  adSettings.seed = options.seed ^ 0xad5ad5ull;  // its own sequence: ads never shift the game's draws
  session->ads_ = std::make_unique<platform::HouseAds>(HouseAdCatalogue(session->appList_, options.assetsDir),
                                                       adSettings, log);

  session->world_ = std::make_unique<engine::World>(log, *session->store_, options.seed);
  engine::World& world = *session->world_;
  world.SetLocalization(&session->localization_);
  world.SetScreenSize(options.screenSize);
  world.SetAudioBackend(options.audio);
  const ServiceSettings serviceSettings = LoadServiceSettings(options.assetsDir / "services.json", log);
  session->backends_ = MakeServiceBackends(
      world, *session->store_, log, serviceSettings,
      {options.assetsDir, session->dataDir_, session->analytics_.get(), options.urls, options.desktop});
  world.BeginLoad();
  // The level manager does not exist yet, so the component is added without it; ConnectLevelEdit
  // fills it in once BuildBoardScene has made the scene, still before EndLoad and StartPending.
  LevelEdit& levelEdit = AddLevelEdit(world, values);  // first: it edits the table before the first board
  session->scene_ = BuildBoardScene(world, values, std::move(session->levels_), session->analytics_.get());
  ConnectLevelEdit(levelEdit, *session->scene_.levelManager, values);
  world.SetUrlOpener(session->backends_->storeLinks.get());
  session->screens_ =
      BuildScreens(world, session->scene_, {options.assetsDir, options.deviceLanguage, session->layouts_});
  BuildMissionScene(world, session->scene_, session->screens_, options.assetsDir);
  session->daily_ = BuildDailyScene(world, session->scene_, session->screens_, values, options.assetsDir);
  session->services_ = BuildServicesScene(world, serviceSettings, *session->backends_, session->scene_,
                                          session->screens_, options.assetsDir);
  // The lambda copies the share pointer and not the session, and does nothing when the services
  // scene made no share manager.
  session->daily_.ui->share = [share = session->services_.share](const std::string& text) {
    if (share != nullptr) share->ShareMessage(text);
  };
  // Ads last: their covers draw over every other window.
  session->adsScene_ = BuildAdsScene(world, session->scene_, session->screens_, *session->ads_,
                                     std::move(session->appList_), options.assetsDir);
  // A store in memory only saves nothing at all: the notice then stays.
  auto* background = dynamic_cast<platform::BackgroundStore*>(session->store_.get());
  AddSaveNotice(*session->scene_.canvas, background);
  world.EndLoad();
  world.StartPending();
  return session;
}

bool GameSession::PressPlay() { return Press("MainUI/BtnStart").empty(); }

bool GameSession::PressDaily() { return Press("MainUI/BtnDaily").empty(); }

// Needs a built session: game() dereferences the scene's manager unchecked, while the menu and the
// overlay may be absent.
void GameSession::StartPlay() {
  if (screens_.mainUI != nullptr) screens_.mainUI->StartGame();
  if (scene_.inGameOverlay != nullptr) scene_.inGameOverlay->SetActive(true);
  game().isGaming = true;
  game().OnclickedPlay();
}

// The daily challenge is asked first, because the menu controller alone cannot tell it from
// ordinary play. A scene without a menu counts as playing.
std::string GameSession::screen() const {
  if (daily_.daily != nullptr && daily_.daily->running()) return "daily";
  if (screens_.mainUI == nullptr) return "playing";
  switch (screens_.mainUI->screen()) {
    case MainUIController::Screen::Menu:
      return "menu";
    case MainUIController::Screen::Leaving:
      return "leaving";
    case MainUIController::Screen::Playing:
      break;
  }
  return "playing";
}

// Hidden matches do not make a name ambiguous: with three matches of which one is shown, that one
// is taken; with two shown, the error lists both paths.
engine::Button* GameSession::FindControl(const std::string& name, std::string& error) {
  const UiMatches found = FindUiNodes(world_->root(), name);
  if (found.all.empty()) {
    error = "no node is named '" + name + "'";
    return nullptr;
  }
  if (found.shown.size() > 1) {
    std::string list;
    for (const engine::Node* n : found.shown) list += (list.empty() ? "" : ", ") + UiPath(*n);
    error = "'" + name + "' is ambiguous: " + list;
    return nullptr;
  }
  if (found.shown.empty()) {
    error = "'" + name + "' is not shown (" + UiPath(*found.all.front()) + " is inactive)";
    return nullptr;
  }
  engine::Node& node = *found.shown.front();
  auto* button = node.GetComponent<engine::Button>();
  // A disabled button component gets the same answer as a missing one; a button that is enabled
  // but cannot be pressed now is told apart below.
  if (button == nullptr || !button->enabled) {
    error = "'" + UiPath(node) + "' is not a button";
    return nullptr;
  }
  if (!IsInteractable(*button)) {
    error = "'" + UiPath(node) + "' is not interactable";
    return nullptr;
  }
  return button;
}

std::string GameSession::Press(const std::string& name) {
  std::string error;
  engine::Button* button = FindControl(name, error);
  if (button != nullptr) button->Click();
  return error;
}

void GameSession::Frame(float realDeltaSeconds) {
  world_->Frame(realDeltaSeconds);
  pointer_.DeliverClicks(*world_);
}

// Components hear of the pause before the flush, so events they record in response are written out
// too.
void GameSession::Background() {
  world_->NotifyPause(true);
  if (analytics_) analytics_->Flush();
}

void GameSession::Foreground() { world_->NotifyPause(false); }

// Later calls do nothing, so components are told only once. The closing loop waits for the last
// save; each time it fails and an event file could be dropped, the save is queued again. It ends
// when the write succeeds or MakeRoomForProgress returns false, so a failure with another cause
// than a short disk does not loop.
void GameSession::Quit() {
  if (quit_) return;
  quit_ = true;
  world_->NotifyQuit();
  // What is still to remind goes to the desktop's service manager: the game is gone.
  if (backends_->handOverReminders) backends_->handOverReminders();
  if (analytics_) analytics_->Flush();
  // The last save must not be lost for want of room the events hold.
  while (background_ != nullptr && !background_->WaitUntilWritten() && MakeRoomForProgress())
    background_->Flush();
}

// Events are dropped only when the store is failing and the disk is short as well. At most one
// file goes per call, and the result says whether one did.
bool GameSession::MakeRoomForProgress() {
  if (events_ == nullptr || background_ == nullptr || !background_->failing() || !events_->DiskIsShort())
    return false;
  return events_->DropOldestFile();
}

void GameSession::FlushIfDue() {
  // Saved progress comes before analytics: while it cannot be saved for want of room, the oldest events make
  // room for it, a file at a time, and the next save tries again.
  MakeRoomForProgress();
  // The steady clock keeps changes of the system time from stalling or hurrying the flush. After a
  // flush at 10.0 s, a call at 10.6 s returns and one at 11.0 s flushes.
  const auto now = std::chrono::steady_clock::now();
  if (now - lastFlush_ < std::chrono::seconds(1)) return;
  lastFlush_ = now;
  if (analytics_) analytics_->Flush();
}

}  // namespace Vessik::Duovex
