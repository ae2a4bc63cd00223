#pragma once
// The game in an open window, one frame at a time: the session, its renderer and sound, the pointer and
// keys. The desktop loop and the browser's frame callback both drive it, so a frame is the same on both:
// events, the world's frame (drawn through the renderer), clicks, buffered writes, present.

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "app/frame_report.hpp"
#include "app/player_input.hpp"
#include "app/window_options.hpp"
#include "platform/sdl/asset_preload.hpp"
#include "platform/sdl/frame_pacer.hpp"
#include "platform/sdl/sdl_url_opener.hpp"
#include "scene/game_session.hpp"

namespace engine {
class Log;
}

namespace platform {
class LateAudio;
class SceneRenderer;
class Window;
}  // namespace platform

namespace Vessik::Duovex {

class Autoplay;
class LogSinks;

// What differs between the places a window runs.
struct WindowPlace {
  // Fonts and the first frame's pictures are made ready on a worker thread while the renderer is made;
  // without threads (a browser page without cross-origin isolation) fonts are set up in turn and pictures
  // load as they are first drawn.
  bool threads = true;
  bool desktop = true;  // SessionOptions::desktop
  // After every write of the saved progress (the browser copies its files to lasting storage then).
  std::function<void()> afterSave;
  // Some asset files arrive after the start (a page fetches its music and the fonts of other scripts after
  // its first frame): music whose file is not there yet waits for it, and WindowGame::FilesArrived says
  // when they are in.
  bool filesMayArrive = false;
  // When the run began, for the log's time to the first frame.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// Where F12 saves its picture: the data folder, else the state folder; never the current folder, so empty
// when neither is known (HOME and XDG unset).
std::filesystem::path ScreenshotFolder(const std::filesystem::path& dataDir,
                                       const std::optional<std::filesystem::path>& stateDir);

class WindowGame {
 public:
  // Makes the renderer of `window` (opened, without renderer yet), then builds the session. Null with
  // `error` set when either cannot be made. `log`, `sinks` and `window` must outlive the game.
  static std::unique_ptr<WindowGame> Start(const WindowOptions& options, const WindowPlace& place,
                                           engine::Log& log, LogSinks& sinks, platform::Window& window,
                                           std::string& error);

  // The session's files being read on a worker (GameSession::Read), begun as the window opens and read
  // while its renderer is made; until Start takes it over nothing else may write to the log.
  struct SessionReading {
    std::future<std::unique_ptr<GameSession>> session;
    std::shared_ptr<std::string> error;  // set by the worker when the session is null
  };
  static SessionReading ReadSession(const WindowOptions& options, const WindowPlace& place, engine::Log& log);
  // Start with the session read by ReadSession.
  static std::unique_ptr<WindowGame> Start(const WindowOptions& options, const WindowPlace& place,
                                           engine::Log& log, LogSinks& sinks, platform::Window& window,
                                           SessionReading reading, std::string& error);
  ~WindowGame();
  WindowGame(const WindowGame&) = delete;
  WindowGame& operator=(const WindowGame&) = delete;

  // Called before each frame the window runs, with the count of frames run before it (a script's inputs);
  // returning false ends the run as closing the window does.
  void BeforeEachFrame(std::function<bool(long long frame)> inputs) { beforeFrame_ = std::move(inputs); }
  // Takes the window's events (waiting up to `waitMs` for one when none is pending) and, unless the window
  // is minimised, runs and presents one frame. False once the player closed the window or the frame or
  // level limit of the options is reached: then call Stop().
  bool Step(int waitMs = 0);
  // What Escape or a gamepad's B does: the top pop-up's back operation (a browser's Back button too).
  void Back();
  // Files that were on their way have arrived (WindowPlace::filesMayArrive): every text is drawn again with
  // the font faces among them, and music that waited for its file starts.
  void FilesArrived();
  // The longest the next Step may wait for events: a minimised window has nothing to draw.
  int IdleWaitMs() const;
  // Waits, on a desktop, until the next frame is due at the game's target rate (vsync paces the frames
  // that are presented, this wait the ones that are not).
  void WaitForNextFrame();
  // The session quits (the store is flushed), the log is written out, and the sound goes last.
  void Stop();

  GameSession& session() { return *session_; }
  // Frames run in the window; each is presented unless it would show exactly the frame already on show.
  long long presented() const { return presented_; }
  // Milliseconds of work per frame (events to present, without waiting for the display), the mean of the
  // last full run of kFramesPerMean frames; 0 before the first.
  double frameWorkMs() const { return frameWorkMs_; }
  static constexpr int kFramesPerMean = 120;

 private:
  WindowGame(const WindowOptions& options, const WindowPlace& place, engine::Log& log, LogSinks& sinks,
             platform::Window& window);
  bool HandleEvents(int waitMs);
  void SaveScreenshot();
  void StartPreload();
  void TakePreload();

  WindowOptions options_;
  engine::Log& log_;
  LogSinks& sinks_;
  platform::Window& window_;
  std::chrono::steady_clock::time_point started_;
  // Declared before the session: the world's audio sources talk to it until the session is gone.
  std::unique_ptr<platform::LateAudio> audio_;
  std::unique_ptr<platform::SdlUrlOpener> urls_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<PlayerInput> input_;  // of the session
  std::unique_ptr<platform::SceneRenderer> renderer_;
  // The fonts, pictures and window icon, made ready on a worker from the second frame on (see Step).
  std::unique_ptr<platform::AssetPreload> preload_;
  bool preloadDue_ = true;  // the worker is still to be started or taken (WindowPlace::threads only)
  std::unique_ptr<Autoplay> bot_;
  std::function<bool(long long)> beforeFrame_;
  platform::FramePacer pacer_;
  FrameReport report_;
  bool screenshotAsked_ = false;
  bool stopped_ = false;
  long long presented_ = 0;
  double workSumMs_ = 0.0;
  double frameWorkMs_ = 0.0;
};

}  // namespace Vessik::Duovex
