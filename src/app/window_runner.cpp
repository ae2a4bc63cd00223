#include "app/window_runner.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <ostream>

#include "app/autoplay.hpp"
#include "app/levels_replay.hpp"
#include "app/log_sinks.hpp"
#include "engine/ui_navigation.hpp"
#include "platform/desktop/data_dir.hpp"
#include "platform/desktop/run_logs.hpp"
#include "platform/sdl/asset_preload.hpp"
#include "platform/sdl/device_language.hpp"
#include "platform/sdl/frame_pacer.hpp"
#include "platform/sdl/mixer_audio.hpp"
#include "platform/sdl/pointer.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/sdl/screenshot.hpp"
#include "platform/sdl/sdl_init.hpp"
#include "platform/sdl/sdl_url_opener.hpp"
#include "platform/sdl/window.hpp"
#include "scene/game_session.hpp"

namespace Vessik::Duovex {

namespace {

// While minimised the game waits for events this long at a time: no frames, next to no CPU.
constexpr int kMinimisedWaitMs = 250;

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

// A player's terminal shows only what went wrong; the whole log of the run is kept in the state folder.
bool RouteWindowLog(LogSinks& sinks, const WindowOptions& options, std::ostream& err) {
  if (!options.logFile.empty()) {
    if (sinks.Route(options.logFile)) return true;
    err << "duovex: cannot write the log file " << options.logFile.string() << "\n";
    return false;
  }
  std::string error = "no state folder: set XDG_STATE_HOME or HOME to an absolute path";
  const std::optional<std::filesystem::path> dir = platform::DefaultStateDir();
  const std::filesystem::path file = dir ? platform::StartRunLog(*dir, platform::kRunLogsKept, error) : "";
  if (!file.empty() && sinks.RouteQuietly(file, options.verbose)) return true;
  // Without a log file the lines still reach the terminal: nothing is lost.
  err << "duovex: " << (file.empty() ? error : "cannot write the log file " + file.string())
      << "; logging to the terminal\n";
  sinks.UseStderr();
  return true;
}

}  // namespace

int RunWindow(const WindowOptions& options, std::ostream& err) {
  const auto started = std::chrono::steady_clock::now();
  engine::Log log;
  LogSinks sinks(log, nullptr);
  if (!RouteWindowLog(sinks, options, err)) return 2;

  // Without any of these there is no display to find, and SDL's probing would only add noise of its own.
  if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr &&
      SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    err << "duovex: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run with --headless to play "
           "without "
           "a window, or --screenshot FILE.png to draw offscreen\n";
    return 2;
  }
  platform::SdlSubsystem video(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
  std::string error;
  std::unique_ptr<platform::Window> window;
  if (video.ok()) {
    // SDL falls back to its offscreen driver when there is no display; a window nobody sees is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const std::string name = driver != nullptr ? driver : "";
    if ((name == "offscreen" || name == "dummy") && (asked == nullptr || name != asked)) {
      error = "only SDL's '" + name + "' video driver is available";
    } else {
      window = platform::Window::Open("Duovex", error);
    }
  }
  if (!window) {
    err << "duovex: no display (" << (video.ok() ? error : video.error())
        << "); run with --headless to play without a window, or --screenshot FILE.png to draw offscreen\n";
    return 2;
  }

  if (std::string iconError;
      !window->SetIcon((options.assetsDir / "images/app_icon.png").string(), iconError))
    log.WriteError(iconError);

  // Declared before the session: the world's audio sources talk to it until the session is gone.
  std::unique_ptr<platform::MixerAudio> audio = platform::MixerAudio::Open(options.assetsDir, log);
  SessionOptions so;
  so.assetsDir = options.assetsDir;
  so.dataDir = options.dataDir;
  so.seed = options.seed;
  so.deviceLanguage = platform::DeviceLanguageName();
  so.sceneOverrides = options.sceneValues;
  so.screenSize = window->pixelSize();
  so.audio = audio.get();
  platform::SdlUrlOpener urls(log);
  so.urls = &urls;
  so.desktop = true;
  std::unique_ptr<GameSession> session = GameSession::Create(so, log, error);
  if (!session) {
    err << "duovex: " << error << "\n";
    return 2;
  }
  engine::World& world = session->world();
  // The first frame's pictures and the fonts get ready while the renderer is made.
  platform::AssetPreload preload(options.assetsDir, platform::PicturesUnder(world.root()));
  if (!window->MakeRenderer(error)) {
    err << "duovex: " << error << "\n";
    return 2;
  }
  platform::SceneRenderer renderer(window->renderer(), options.assetsDir, log);
  {
    platform::PreloadedAssets ready = preload.Take();
    renderer.textures().AdoptDecoded(std::move(ready.pictures));
    renderer.labels().AdoptFonts(std::move(ready.fonts), ready.fontError);
  }
  world.SetDrawCallback([&] { renderer.Draw(world); });
  world.SetAssetReleaser([&renderer] { renderer.ReleaseUnused(); });

  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(window->renderer(), &info) == 0) {
    log.Write(std::string("renderer ") + info.name + (window->vsync() ? " with vsync" : " without vsync") +
              " on the '" + SDL_GetCurrentVideoDriver() + "' video driver");
  }
  std::unique_ptr<Autoplay> bot;
  if (options.autoplay) {
    bot = std::make_unique<Autoplay>(
        *session, MeasureGeometry(session->game(), session->sceneValues().dotColliderRadius), log);
  }
  platform::PointerRouter pointer;
  engine::UiNavigator navigator;
  bool keyActivated = false;  // the key down went to a button: its key up is not a release
  platform::FramePacer pacer;
  bool screenshotAsked = false;
  long long presented = 0;
  for (bool running = true; running;) {
    for (const platform::WindowEvent& e : window->Poll(window->minimised() ? kMinimisedWaitMs : 0)) {
      switch (e.kind) {
        case platform::WindowEvent::Kind::Press:
          // Enter, Space or A activate the focused button; with none focused they tap the board.
          if (e.fromKey && navigator.Activate(world.root())) {
            keyActivated = true;
            break;
          }
          if (!e.fromKey) navigator.ClearFocus(world.root());
          pointer.Press(world, e.position);
          break;
        case platform::WindowEvent::Kind::Release:
          if (e.fromKey && keyActivated) {
            keyActivated = false;
            break;
          }
          pointer.Release(world, e.position);
          break;
        case platform::WindowEvent::Kind::Move:
          pointer.Hover(world, e.position);
          break;
        case platform::WindowEvent::Kind::Back:
          navigator.Back(world.root(), world.uiOperations());
          break;
        case platform::WindowEvent::Kind::Navigate:
          navigator.Move(world.root(), e.position, world.screenSize());
          break;
        case platform::WindowEvent::Kind::Background:
          session->Background();
          break;
        case platform::WindowEvent::Kind::Foreground:
          session->Foreground();
          break;
        case platform::WindowEvent::Kind::Screenshot:
          screenshotAsked = true;
          break;
        case platform::WindowEvent::Kind::Quit:
          running = false;
          break;
      }
    }
    if (!running) break;
    if (window->minimised()) {
      pacer.Reset();
      continue;
    }
    const float realDelta = pacer.Tick();
    if (bot) bot->BeforeFrame(presented);
    world.Frame(bot ? world.time().fixedDeltaTime : realDelta);  // draws through the callback
    if (bot) bot->AfterFrame(presented);
    pointer.DeliverClicks(world);
    if (screenshotAsked) {
      screenshotAsked = false;
      const std::filesystem::path file = ScreenshotPath(session->dataDir());
      const std::string failed = platform::SavePng(window->renderer(), file);
      log.Write(failed.empty() ? "screenshot saved to " + file.string() : failed);
    }
    SDL_RenderPresent(window->renderer());
    if (++presented == 1) {
      const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
      log.Write("first frame presented after " + std::to_string(static_cast<int>(ms.count())) + " ms");
    }
    if (options.frames >= 0 && presented >= options.frames) break;
    if (bot && options.autoplayLevels > 0 && bot->levelsCleared() >= options.autoplayLevels) break;
    // Vsync paces already; this keeps a faster display, or none, to the game's target rate.
    pacer.WaitForNext(world.time().targetFrameRate > 0 ? world.time().targetFrameRate : 60);
  }
  // Gone from the screen at once; closing the audio device can take a few buffers' time.
  SDL_HideWindow(window->window());
  session->Quit();
  world.SetDrawCallback(nullptr);
  world.SetAssetReleaser(nullptr);
  return 0;
}

}  // namespace Vessik::Duovex
