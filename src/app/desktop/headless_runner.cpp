#include "app/desktop/headless_runner.hpp"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/autoplay.hpp"
#include "app/desktop/scripted_run.hpp"
#include "app/desktop/state_file.hpp"
#include "app/levels_replay.hpp"

namespace Vessik::Duovex {

namespace {
constexpr long long kAutoplayTailFrames = 60;
}

int RunHeadless(const HeadlessOptions& options, std::ostream& err) {
  const engine::Vec2 screen{static_cast<float>(options.width), static_cast<float>(options.height)};
  std::unique_ptr<ScriptedRun> run = ScriptedRun::Start(options, screen, options.trace, err);
  if (!run) return 2;
  GameSession& session = run->session();
  engine::Log& log = run->log();
  long long& frame = run->frame();

  engine::World& world = session.world();
  world.SetUnseen(true);  // a headless run never draws
  const float step = world.time().fixedDeltaTime;
  std::unique_ptr<Autoplay> bot;
  if (options.autoplay) {
    const float colliderRadius = session.sceneValues().dotColliderRadius;
    bot = std::make_unique<Autoplay>(session, MeasureGeometry(session.game(), colliderRadius), log,
                                     AutoplayTiming{options.autoplayTiming, options.seed});
  }
  for (frame = 0; frame < options.frames; ++frame) {
    if (!run->BeforeFrame()) break;
    if (bot) bot->BeforeFrame(frame);
    // Each frame is exactly one physics step, whatever the time scale says about scaled time.
    session.Frame(step);
    if (frame % 64 == 0) {  // a clock reading per frame would cost more than a fast run's frame
      session.FlushIfDue();
      run->sinks().FlushIfDue();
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
      session.Frame(step);
  }
  session.Quit();
  run->sinks().Flush();

  if (!options.stateOut.empty()) {
    std::ofstream out(options.stateOut, std::ios::binary | std::ios::trunc);
    if (!out) {
      err << "duovex: cannot write the state file " << options.stateOut.string() << "\n";
      return 2;
    }
    out << StateOf(session, log).dump(2) << "\n";
  }
  return 0;
}

}  // namespace Vessik::Duovex
