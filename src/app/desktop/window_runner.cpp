#include "app/desktop/window_runner.hpp"

#include <optional>
#include <ostream>

#include "app/desktop/script.hpp"
#include "app/desktop/script_actions.hpp"
#include "app/log_sinks.hpp"
#include "app/window_game.hpp"
#include "platform/local/data_dir.hpp"
#include "platform/local/run_logs.hpp"
#include "platform/sdl/device_language.hpp"
#include "platform/sdl/sdl_init.hpp"
#include "platform/sdl/window.hpp"
#include "scene/another_copy_notice.hpp"

namespace Vessik::Duovex {

namespace {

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

// The message box of SDL does not wrap its text: a line ends at the first space past `width` letters (a text
// without spaces, as in Chinese, is short enough as it is).
std::string Wrapped(std::string_view text, std::size_t width) {
  std::string out;
  std::size_t letters = 0;  // on the current line
  for (const char c : text) {
    if (c == ' ' && letters >= width) {
      out += '\n';
      letters = 0;
      continue;
    }
    out += c;
    if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++letters;  // not a UTF-8 continuation byte
  }
  return out;
}

}  // namespace

int RunWindow(const WindowOptions& options, std::ostream& err) {
  const ScriptParse script = LoadScript(options.script);
  if (!script.error.empty()) {
    err << "duovex: " << script.error << "\n";
    return 2;
  }
  WindowPlace place;  // the desktop's, from now on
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
  platform::SdlSubsystem video(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The saved progress and the data files are read while SDL opens the window and makes its renderer.
  // Begun only now: once a second thread runs, every getc takes the stream's lock, and Xlib reads its
  // input method's compose table getc by getc as SDL's video starts (a tenth of that start's time).
  WindowGame::SessionReading reading = WindowGame::ReadSession(options, place, log);
  // Game controllers are looked for once the first frame shows (the pads found then arrive as events);
  // declared before the window, whose open pads must close before the subsystem quits.
  std::optional<platform::SdlSubsystem> pads;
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

  std::unique_ptr<WindowGame> game =
      WindowGame::Start(options, place, log, sinks, *window, std::move(reading), error);
  if (!game) {
    err << "duovex: " << error << "\n";
    // A player who started the game twice from the desktop sees no terminal: the window says it, then quits.
    if (IsAnotherCopyError(error)) {
      const std::filesystem::path dataDir =
          !options.dataDir.empty() ? options.dataDir : platform::DefaultDataDir().value_or("");
      const std::string notice =
          Wrapped(AnotherCopyNotice(options.assetsDir, dataDir, platform::DeviceLanguageName()), 40);
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Duovex", notice.c_str(), window->window());
    }
    return 2;
  }
  // A script plays on the frames the window runs, its presses through the same pointer as the mouse's.
  ScriptPlayer player(script, err);
  if (!script.steps.empty())
    game->BeforeEachFrame([&](long long frame) { return player.BeforeFrame(frame, game->session()); });
  bool running = game->Step(game->IdleWaitMs());
  // What the first frame does not need comes after it (the fonts, pictures and icon: see WindowGame::Step).
  pads.emplace(SDL_INIT_GAMECONTROLLER);
  while (running) {
    game->WaitForNextFrame();
    running = game->Step(game->IdleWaitMs());
  }
  game->Stop();
  return 0;
}

}  // namespace Vessik::Duovex
