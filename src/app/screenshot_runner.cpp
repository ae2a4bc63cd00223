/*
 * Runs a session off screen for a fixed number of frames, applying the script's steps on the way,
 * and saves the final picture as a PNG. The script, log, target and session are set up in turn,
 * and the first failure ends the run with 2. Frames before the last are simulated without drawing.
 */
#include "app/screenshot_runner.hpp"

#include <ostream>

#include "app/log_sinks.hpp"
#include "app/script.hpp"
#include "platform/sdl/offscreen_target.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/sdl/screenshot.hpp"
#include "scene/game_session.hpp"

namespace Vessik::Duovex {

namespace {

// The headless runner's actions; false when the script says to quit.
bool Apply(const ScriptStep& step, GameSession& session, std::ostream& err) {
  switch (step.action) {
    case ScriptAction::Tap: {
      const engine::Vec2 screen = session.world().screenSize();
      session.world().input().RecordPointerDown({screen.x * 0.5f, screen.y * 0.5f});
      return true;
    }
    case ScriptAction::Play:
      session.StartPlay();
      return true;
    case ScriptAction::Press:
      // A press that finds no button is reported with its script line, but the run goes on.
      if (!session.Press(step.argument)) {
        err << "script line " << step.line << ": no active button on a node named '" << step.argument
            << "'\n";
      }
      return true;
    case ScriptAction::Background:
      session.Background();
      return true;
    case ScriptAction::Foreground:
      session.Foreground();
      return true;
    case ScriptAction::Quit:
      return false;
  }
  return true;
}

}  // namespace

int RunScreenshot(const ScreenshotOptions& options, std::ostream& err) {
  ScriptParse script;
  if (!options.script.empty()) {
    script = LoadScript(options.script);
    if (!script.error.empty()) {
      err << "duovex: " << script.error << "\n";
      return 2;
    }
  }
  engine::Log log;
  long long frame = 0;
  LogSinks sinks(log, nullptr);
  if (!options.logFile.empty()) {
    if (!sinks.OpenFile(options.logFile)) {
      err << "duovex: cannot write the log file " << options.logFile.string() << "\n";
      return 2;
    }
  } else {
    sinks.UseStderr();
  }

  std::string error;
  auto target = platform::OffscreenTarget::Create(options.width, options.height, error);
  if (!target) {
    err << "duovex: " << error << "\n";
    return 2;
  }
  SessionOptions so;
  // The device's language is left at its default here, whereas SessionOptionsOf asks the platform
  // for it.
  so.assetsDir = options.assetsDir;
  so.dataDir = options.dataDir;
  so.seed = options.seed;
  so.sceneOverrides = options.sceneValues;
  so.screenSize = {static_cast<float>(options.width), static_cast<float>(options.height)};
  std::unique_ptr<GameSession> session = GameSession::Create(so, log, error);
  if (!session) {
    err << "duovex: " << error << "\n";
    return 2;
  }
  engine::World& world = session->world();
  platform::SceneRenderer renderer(target->renderer(), options.assetsDir, log);
  world.SetAssetReleaser([&renderer] { renderer.ReleaseUnused(); });

  // Exactly the headless loop: one physics step per frame. Only the last frame is drawn, in its own
  // drawing phase.
  const float step = world.time().fixedDeltaTime;
  std::size_t next = 0;
  bool drawn = false;
  for (frame = 0; frame < options.frames; ++frame) {
    bool quit = false;
    // Steps are consumed in order and only on an exact frame match, so they must be sorted by
    // frame. After a quit, the other steps of the same frame are still applied, but that frame is
    // not run.
    while (next < script.steps.size() && script.steps[next].frame == frame) {
      if (!Apply(script.steps[next++], *session, err)) quit = true;
    }
    if (quit) break;
    // With 60 frames the callback is set before frame 59, the last one, so the picture is taken
    // inside that frame.
    if (frame + 1 == options.frames) {
      world.SetDrawCallback([&] {
        renderer.Draw(world);
        drawn = true;
      });
    }
    world.Frame(step);
  }
  // The callback refers to local variables, so it is taken off before the direct draw and the
  // session's quit.
  world.SetDrawCallback(nullptr);
  if (!drawn) renderer.Draw(world);  // no frame ran (or the script quit early): the scene as it stands
  // The picture is already in the target by now, so quitting the session before saving does not
  // change it.
  session->Quit();

  error = platform::SavePng(target->renderer(), options.file);
  if (!error.empty()) {
    err << "duovex: " << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace Vessik::Duovex
