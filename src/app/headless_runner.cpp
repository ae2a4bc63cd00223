/*
 * Plays a session without a window for a set number of frames. Script, log and session are set up
 * first, and a failure there returns 2 before a frame has run. In the loop a frame takes its
 * script steps, then the bot's move, then one step of the world. Whichever way the loop ends, the
 * session quits and the board's state is written if a file was asked for.
 */
#include "app/headless_runner.hpp"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/autoplay.hpp"
#include "app/levels_replay.hpp"
#include "app/log_sinks.hpp"
#include "app/script.hpp"
#include "scene/board_state.hpp"
#include "scene/game_session.hpp"

namespace Vessik::Duovex {

namespace {

// Applies one scripted action; false when the game was told to quit.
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
      // A name that finds no button costs one line on `err`, and the run goes on.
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

int RunHeadless(const HeadlessOptions& options, std::ostream& err) {
  ScriptParse script;
  if (!options.script.empty()) {
    script = LoadScript(options.script);
    if (!script.error.empty()) {
      err << "duovex: " << script.error << "\n";
      return 2;
    }
  }

  engine::Log log;
  // Declared outside the loop because the trace reads it through a pointer; the loop must count
  // with this same variable.
  long long frame = 0;
  LogSinks sinks(log, options.trace ? &frame : nullptr);
  if (!options.logFile.empty()) {
    if (!sinks.OpenFile(options.logFile)) {
      err << "duovex: cannot write the log file " << options.logFile.string() << "\n";
      return 2;
    }
  } else {
    sinks.UseStderr();
  }

  SessionOptions so;
  so.assetsDir = options.assetsDir;
  so.dataDir = options.dataDir;
  so.seed = options.seed;
  so.sceneOverrides = options.sceneValues;
  std::string error;
  std::unique_ptr<GameSession> session = GameSession::Create(so, log, error);
  if (!session) {
    err << "duovex: " << error << "\n";
    return 2;
  }

  engine::World& world = session->world();
  const float step = world.time().fixedDeltaTime;
  std::unique_ptr<Autoplay> bot;
  if (options.autoplay) {
    // The scene values are read again here with the same overrides in the same order, so that a
    // changed dot radius reaches the bot's geometry too.
    SceneValues values = LoadSceneValues(options.assetsDir / "scene.json", log);
    for (const std::string& assignment : options.sceneValues) ApplySceneOverride(values, assignment);
    bot =
        std::make_unique<Autoplay>(*session, MeasureGeometry(session->game(), values.dotColliderRadius), log);
  }
  std::size_t next = 0;
  for (frame = 0; frame < options.frames; ++frame) {
    bool quit = false;
    // One forward pass is enough because the steps are sorted by frame. Steps at or past
    // `options.frames` are not reached.
    while (next < script.steps.size() && script.steps[next].frame == frame) {
      // A quit does not cut the frame's other steps short, but the frame itself is not run: with a
      // quit at 5, frames 0 to 4 run.
      if (!Apply(script.steps[next++], *session, err)) quit = true;
    }
    if (quit) break;
    if (bot) bot->BeforeFrame(frame);
    // Each frame is exactly one physics step, whatever the time scale says about scaled time.
    world.Frame(step);
    if (bot) {
      bot->AfterFrame(frame);
      // Checked after the frame that clears the level, so that frame is complete. A limit of 0
      // means none.
      if (options.autoplayLevels > 0 && bot->levelsCleared() >= options.autoplayLevels) break;
    }
  }
  // Comes before the capture below, so the state file shows the board as it is after quitting.
  session->Quit();

  if (!options.stateOut.empty()) {
    std::ofstream out(options.stateOut, std::ios::binary | std::ios::trunc);
    // Returns 2 although the run itself is over, so that a caller does not take a missing state
    // file for success.
    if (!out) {
      err << "duovex: cannot write the state file " << options.stateOut.string() << "\n";
      return 2;
    }
    out << ToJson(CaptureBoardState(session->game())).dump(2) << "\n";
  }
  return 0;
}

}  // namespace Vessik::Duovex
