#include "app/window_game.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "app/autoplay.hpp"
#include "app/levels_replay.hpp"
#include "app/log_sinks.hpp"
#include "app/session_options.hpp"
#include "platform/local/data_dir.hpp"
#include "platform/sdl/asset_preload.hpp"
#include "platform/sdl/late_audio.hpp"
#include "platform/sdl/mixer_audio.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/sdl/screenshot.hpp"
#include "platform/sdl/text/font_library.hpp"
#include "platform/sdl/window.hpp"
#include "scene/fonts.hpp"

namespace Vessik::Duovex {

namespace {

// While minimised the game waits for events this long at a time: no frames, next to no CPU.
constexpr int kMinimisedWaitMs = 250;

// The window's icon, decoded on the assets' worker with the pictures.
constexpr const char* kIconPicture = "images/app_icon.png";

std::filesystem::path ScreenshotPath(const std::filesystem::path& dir) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char name[64];
  const std::size_t n = std::strftime(name, sizeof name, "duovex-%Y%m%d-%H%M%S", &local);
  std::snprintf(name + n, sizeof name - n, "-%03d.png", static_cast<int>(ms));
  return dir / name;
}

// What the session reads before it builds anything (see GameSession::Read).
SessionOptions ReadOptionsOf(const WindowOptions& options, const WindowPlace& place) {
  SessionOptions so = SessionOptionsOf(options);
  so.storeOnThread = place.threads;
  so.afterSave = place.afterSave;
  return so;
}

}  // namespace

std::filesystem::path ScreenshotFolder(const std::filesystem::path& dataDir,
                                       const std::optional<std::filesystem::path>& stateDir) {
  if (!dataDir.empty()) return dataDir;
  return stateDir.value_or(std::filesystem::path());
}

WindowGame::WindowGame(const WindowOptions& options, const WindowPlace& place, engine::Log& log,
                       LogSinks& sinks, platform::Window& window)
    : options_(options), log_(log), sinks_(sinks), window_(window), started_(place.started), report_(log) {}

WindowGame::~WindowGame() { Stop(); }

WindowGame::SessionReading WindowGame::ReadSession(const WindowOptions& options, const WindowPlace& place,
                                                   engine::Log& log) {
  SessionReading reading;
  reading.error = std::make_shared<std::string>();
  reading.session =
      std::async(std::launch::async, [so = ReadOptionsOf(options, place), &log, error = reading.error] {
        return GameSession::Read(so, log, *error);
      });
  return reading;
}

std::unique_ptr<WindowGame> WindowGame::Start(const WindowOptions& options, const WindowPlace& place,
                                              engine::Log& log, LogSinks& sinks, platform::Window& window,
                                              std::string& error) {
  SessionReading reading;
  reading.error = std::make_shared<std::string>();
  std::promise<std::unique_ptr<GameSession>> read;
  read.set_value(GameSession::Read(ReadOptionsOf(options, place), log, *reading.error));
  reading.session = read.get_future();
  return Start(options, place, log, sinks, window, std::move(reading), error);
}

std::unique_ptr<WindowGame> WindowGame::Start(const WindowOptions& options, const WindowPlace& place,
                                              engine::Log& log, LogSinks& sinks, platform::Window& window,
                                              SessionReading reading, std::string& error) {
  // The renderer is made first, while the session's files are still being read where there are threads:
  // it is the slowest step, and the scene needs none of it to be built.
  const bool madeRenderer = window.MakeRenderer(error);
  std::unique_ptr<GameSession> read = reading.session.get();
  if (!madeRenderer) return nullptr;
  if (!read) {
    error = *reading.error;
    return nullptr;
  }
  std::unique_ptr<WindowGame> game(new WindowGame(options, place, log, sinks, window));
  if (!options.frameStats.empty() && !game->report_.WriteTo(options.frameStats, error)) return nullptr;
  game->audio_ =
      std::make_unique<platform::LateAudio>(options.assetsDir, log, place.filesMayArrive);  // opened in Step
  game->urls_ = std::make_unique<platform::SdlUrlOpener>(log);
  SessionOptions so = SessionOptionsOf(options);
  so.screenSize = window.pixelSize();
  so.audio = game->audio_.get();
  so.urls = game->urls_.get();
  so.desktop = place.desktop;
  so.storeOnThread = place.threads;
  so.afterSave = place.afterSave;
  game->session_ = GameSession::Build(std::move(read), so);
  game->input_ = std::make_unique<PlayerInput>(*game->session_);
  engine::World& world = game->session_->world();
  game->renderer_ =
      std::make_unique<platform::SceneRenderer>(window.renderer(), options.assetsDir, log, &MakeFontLibrary);
  game->preloadDue_ = place.threads;
  platform::SceneRenderer& renderer = *game->renderer_;
  if (place.threads) {
    // A label drawn before the worker is done waits for its fonts (the worker starts now if it has not).
    renderer.labels().AwaitFonts([g = game.get()] { g->TakePreload(); });
  } else {
    // Without threads the fonts are set up in turn; pictures load as they are first drawn.
    std::unique_ptr<platform::FontLibrary> fonts;
    std::string fontError;
    try {
      fonts = MakeFontLibrary();
    } catch (const std::runtime_error& e) {
      fontError = e.what();
    }
    renderer.labels().AdoptFonts(std::move(fonts), fontError);
  }
  world.SetDrawCallback([&renderer, &world] { renderer.Draw(world); });
  // A window keeps what it shows: a frame that would draw the same calls again is neither drawn nor
  // presented (a menu at rest costs next to nothing).
  renderer.SkipUnchanged(true);
  world.SetAssetReleaser([&renderer] { renderer.ReleaseUnused(); });

  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(window.renderer(), &info) == 0) {
    log.Write(std::string("renderer ") + info.name + (window.vsync() ? " with vsync" : " without vsync") +
              " on the '" + SDL_GetCurrentVideoDriver() + "' video driver");
  }
  if (options.autoplay) {
    GameSession& session = *game->session_;
    game->bot_ = std::make_unique<Autoplay>(
        session, MeasureGeometry(session.game(), session.sceneValues().dotColliderRadius), log);
  }
  return game;
}

bool WindowGame::HandleEvents(int waitMs) {
  for (const platform::WindowEvent& e : window_.Poll(waitMs)) {
    switch (e.kind) {
      case platform::WindowEvent::Kind::Press:
        if (e.fromKey) {
          input_->Confirm(e.position);
        } else {
          input_->PointerDown(e.position);
        }
        break;
      case platform::WindowEvent::Kind::Release:
        // A key's release is nothing of the pointer's.
        if (!e.fromKey) input_->PointerUp(e.position);
        break;
      case platform::WindowEvent::Kind::Move:
        input_->PointerMove(e.position);
        break;
      case platform::WindowEvent::Kind::Wheel:
        input_->Wheel(e.position, e.notches);
        break;
      case platform::WindowEvent::Kind::Back:
        Back();
        break;
      case platform::WindowEvent::Kind::Navigate:
        input_->Navigate(e.position);
        break;
      case platform::WindowEvent::Kind::Background:
        session_->Background();
        sinks_.Flush();
        audio_->SetPaused(true);  // no decoding while nobody listens
        break;
      case platform::WindowEvent::Kind::Foreground:
        audio_->SetPaused(false);
        session_->Foreground();
        break;
      case platform::WindowEvent::Kind::Screenshot:
        screenshotAsked_ = true;
        break;
      case platform::WindowEvent::Kind::FrameStats:
        report_.ToggleOverlay();
        break;
      case platform::WindowEvent::Kind::Quit:
        return false;
    }
  }
  return true;
}

void WindowGame::Back() { input_->Back(); }

void WindowGame::FilesArrived() {
  std::unique_ptr<platform::FontLibrary> fonts;
  try {
    fonts = MakeFontLibrary();
  } catch (const std::runtime_error& e) {
    log_.WriteError(std::string("the fonts that arrived cannot be used: ") + e.what());
  }
  renderer_->labels().ReplaceFonts(std::move(fonts));
  renderer_->Invalidate();
  audio_->FilesArrived();
}

int WindowGame::IdleWaitMs() const { return window_.minimised() ? kMinimisedWaitMs : 0; }

bool WindowGame::Step(int waitMs) {
  const auto begun = std::chrono::steady_clock::now();
  if (stopped_ || !HandleEvents(waitMs)) return false;
  // Sound opens as the second frame begins: the first one needs none of it, and a run that ends with
  // the first frame never opens it. The layout files parsed for the scene go then too.
  if (presented_ == 1) {
    audio_->Open();
    StartPreload();
    session_->ReleaseReadAhead();
  }
  if (preload_ && preload_->Ready()) TakePreload();
  if (window_.minimised()) {
    pacer_.Reset();
    return true;
  }
  engine::World& world = session_->world();
  const float realDelta = pacer_.Tick();
  if (window_.TakeContentsLost() || screenshotAsked_) renderer_->Invalidate();
  renderer_->CountFrames(report_.countsFrames());
  renderer_->SetOverlay(report_.overlayText());
  if (beforeFrame_ && !beforeFrame_(presented_)) return false;
  if (bot_) bot_->BeforeFrame(presented_);
  session_->Frame(bot_ ? world.time().fixedDeltaTime : realDelta);  // draws through the callback
  if (bot_) bot_->AfterFrame(presented_);
  input_->AfterFrame();
  session_->FlushIfDue();
  sinks_.FlushIfDue();
  if (screenshotAsked_) SaveScreenshot();
  if (renderer_->drawn()) SDL_RenderPresent(window_.renderer());
  const double workMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
  const int target = world.time().targetFrameRate;
  report_.EndFrame(presented_, renderer_->stats(),
                   {renderer_->drawn(), workMs, pacer_.EndFrame() * 1000.0, target > 0 ? target : 60});
  workSumMs_ += workMs;
  if (++presented_ % kFramesPerMean == 0) {
    frameWorkMs_ = workSumMs_ / kFramesPerMean;
    workSumMs_ = 0.0;
  }
  if (presented_ == 1) {
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_);
    log_.Write("first frame presented after " + std::to_string(static_cast<int>(ms.count())) + " ms");
  }
  if (options_.frames >= 0 && presented_ >= options_.frames) return false;
  if (bot_ && options_.autoplayLevels > 0 && bot_->levelsCleared() >= options_.autoplayLevels) return false;
  return true;
}

void WindowGame::WaitForNextFrame() {
  if (window_.minimised()) return;
  const int target = session_->world().time().targetFrameRate;
  pacer_.WaitForNext(target > 0 ? target : 60);
}

void WindowGame::StartPreload() {
  if (!preloadDue_ || preload_) return;
  preload_ = std::make_unique<platform::AssetPreload>(options_.assetsDir, &MakeFontLibrary);
  std::vector<std::string> pictures = platform::PicturesUnder(session_->world().root());
  pictures.emplace_back(kIconPicture);
  preload_->Decode(std::move(pictures));
}

void WindowGame::TakePreload() {
  StartPreload();
  if (!preload_) return;
  platform::PreloadedAssets ready = preload_->Take();
  preload_.reset();
  preloadDue_ = false;  // taken once
  // The window copies its icon: the picture goes now instead of waiting among those still to be drawn.
  if (const auto icon = ready.pictures.extract(kIconPicture)) {
    window_.SetIcon(*icon.mapped());
  } else {
    log_.WriteError(std::string("cannot read the window icon ") + kIconPicture);
  }
  renderer_->textures().AdoptDecoded(std::move(ready.pictures));
  renderer_->labels().AdoptFonts(std::move(ready.fonts), ready.fontError);
}

void WindowGame::SaveScreenshot() {
  screenshotAsked_ = false;
  const std::filesystem::path folder = ScreenshotFolder(session_->dataDir(), platform::DefaultStateDir());
  if (folder.empty()) {
    log_.Write("screenshot not saved: no data or state folder (set XDG_DATA_HOME or HOME, or --data-dir)");
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = ScreenshotPath(folder);
  const std::string failed = platform::SavePng(window_.renderer(), file);
  log_.Write(failed.empty() ? "screenshot saved to " + file.string() : failed);
}

void WindowGame::Stop() {
  if (stopped_) return;
  stopped_ = true;
  if (!session_) {
    if (audio_) platform::MixerAudio::LeaveForExit(audio_->TakeMixer());
    return;
  }
  // Gone from the screen at once; then what must last is written (the session's quit flushes the store).
  SDL_HideWindow(window_.window());
  report_.Finish();
  session_->Quit();
  sinks_.Flush();
  session_->world().SetDrawCallback(nullptr);
  session_->world().SetAssetReleaser(nullptr);
  bot_.reset();
  preload_.reset();
  input_.reset();
  session_.reset();  // the world's audio sources go before the device
  renderer_.reset();
  platform::MixerAudio::LeaveForExit(audio_->TakeMixer());
}

}  // namespace Vessik::Duovex
