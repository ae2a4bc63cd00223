#include "app/desktop/screenshot_runner.hpp"

#include <ostream>

#include "app/desktop/script.hpp"
#include "app/desktop/script_actions.hpp"
#include "app/log_sinks.hpp"
#include "app/session_options.hpp"
#include "platform/sdl/offscreen_target.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/sdl/screenshot.hpp"
#include "scene/fonts.hpp"
#include "scene/game_session.hpp"

namespace Vessik::Duovex {

int RunScreenshot(const ScreenshotOptions& options, std::ostream& err) {
  const ScriptParse script = LoadScript(options.script);
  if (!script.error.empty()) {
    err << "duovex: " << script.error << "\n";
    return 2;
  }
  engine::Log log;
  long long frame = 0;
  LogSinks sinks(log, nullptr);
  if (!sinks.Route(options.logFile)) {
    err << "duovex: cannot write the log file " << options.logFile.string() << "\n";
    return 2;
  }

  std::string error;
  auto target = platform::OffscreenTarget::Create(options.width, options.height, error);
  if (!target) {
    err << "duovex: " << error << "\n";
    return 2;
  }
  SessionOptions so = SessionOptionsOf(options);
  so.screenSize = {static_cast<float>(options.width), static_cast<float>(options.height)};
  std::unique_ptr<GameSession> session = GameSession::Create(so, log, error);
  if (!session) {
    err << "duovex: " << error << "\n";
    return 2;
  }
  engine::World& world = session->world();
  platform::SceneRenderer renderer(target->renderer(), options.assetsDir, log, &MakeFontLibrary);
  world.SetAssetReleaser([&renderer] { renderer.ReleaseUnused(); });

  // Exactly the headless loop: one physics step per frame. Only the last frame is drawn, in its own
  // drawing phase.
  const float step = world.time().fixedDeltaTime;
  ScriptPlayer player(script, err);
  bool drawn = false;
  for (frame = 0; frame < options.frames; ++frame) {
    if (!player.BeforeFrame(frame, *session)) break;
    if (frame + 1 == options.frames) {
      world.SetDrawCallback([&] {
        renderer.Draw(world);
        drawn = true;
      });
    }
    session->Frame(step);
  }
  world.SetDrawCallback(nullptr);
  if (!drawn) renderer.Draw(world);  // no frame ran (or the script quit early): the scene as it stands
  session->Quit();

  error = platform::SavePng(target->renderer(), options.file);
  if (!error.empty()) {
    err << "duovex: " << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace Vessik::Duovex
