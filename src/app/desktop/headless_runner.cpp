#include "app/desktop/headless_runner.hpp"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/autoplay.hpp"
#include "app/desktop/script.hpp"
#include "app/desktop/script_actions.hpp"
#include "app/levels_replay.hpp"
#include "app/log_sinks.hpp"
#include "app/session_options.hpp"
#include "platform/sdl/label_box.hpp"
#include "platform/sdl/label_measure.hpp"
#include "scene/ads_driver.hpp"
#include "scene/board_state.hpp"
#include "scene/fonts.hpp"
#include "scene/game_session.hpp"
#include "scene/ui_lookup.hpp"

namespace Vessik::Duovex {

namespace {
constexpr long long kAutoplayTailFrames = 60;
}

int RunHeadless(const HeadlessOptions& options, std::ostream& err) {
  const ScriptParse script = LoadScript(options.script);
  if (!script.error.empty()) {
    err << "duovex: " << script.error << "\n";
    return 2;
  }

  engine::Log log;
  long long frame = 0;
  LogSinks sinks(log, options.trace ? &frame : nullptr);
  if (!sinks.Route(options.logFile)) {
    err << "duovex: cannot write the log file " << options.logFile.string() << "\n";
    return 2;
  }

  SessionOptions so = SessionOptionsOf(options);
  so.screenSize = {static_cast<float>(options.width), static_cast<float>(options.height)};
  std::string error;
  std::unique_ptr<GameSession> session = GameSession::Create(so, log, error);
  if (!session) {
    err << "duovex: " << error << "\n";
    return 2;
  }

  engine::World& world = session->world();
  world.SetUnseen(true);  // a headless run never draws
  const float step = world.time().fixedDeltaTime;
  std::unique_ptr<Autoplay> bot;
  if (options.autoplay) {
    const float colliderRadius = session->sceneValues().dotColliderRadius;
    bot = std::make_unique<Autoplay>(*session, MeasureGeometry(session->game(), colliderRadius), log,
                                     AutoplayTiming{options.autoplayTiming, options.seed});
  }
  ScriptPlayer player(script, err);
  for (frame = 0; frame < options.frames; ++frame) {
    if (!player.BeforeFrame(frame, *session)) break;
    if (bot) bot->BeforeFrame(frame);
    // Each frame is exactly one physics step, whatever the time scale says about scaled time.
    session->Frame(step);
    if (frame % 64 == 0) {  // a clock reading per frame would cost more than a fast run's frame
      session->FlushIfDue();
      sinks.FlushIfDue();
    }
    if (bot) {
      bot->AfterFrame(frame);
      if (options.autoplayLevels > 0 && bot->levelsCleared() >= options.autoplayLevels) break;
    }
  }
  if (bot && options.autoplayTiming > 0.0) log.Write(bot->Summary());
  if (bot && frame < options.frames) {
    // The bot is done; what its last clear started (a prompt answered a frame or two later) still runs for
    // a second, untouched.
    for (long long tail = 0; tail < kAutoplayTailFrames && ++frame < options.frames; ++tail)
      session->Frame(step);
  }
  session->Quit();
  sinks.Flush();

  if (!options.stateOut.empty()) {
    std::ofstream out(options.stateOut, std::ios::binary | std::ios::trunc);
    if (!out) {
      err << "duovex: cannot write the state file " << options.stateOut.string() << "\n";
      return 2;
    }
    nlohmann::json state = ToJson(CaptureBoardState(session->game()));
    engine::World& world = session->world();
    state["screen"] = session->screen();
    platform::LabelMeasure text(log, &MakeFontLibrary);
    const std::string language = platform::LabelLanguage(world);
    state["ui"] = UiState(world.root(), world.screenSize(),
                          [&](const engine::Label& label, const engine::ScreenPlacement& at) {
                            return text.TextBox(label, at, language);
                          });
    state["screenGeometry"] = ScreenGeometryJson(session->game(), world.screenSize());
    state["ads"] = AdsStateJson(&session->ads());
    out << state.dump(2) << "\n";
  }
  return 0;
}

}  // namespace Vessik::Duovex
