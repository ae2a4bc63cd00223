/*
 * Builds a run in the order its parts need each other: script, log route, session, then the player
 * and the text layout. An early return frees the half-built run through its unique_ptr.
 */
#include "app/desktop/scripted_run.hpp"

#include <ostream>
#include <string>

#include "platform/sdl/label_box.hpp"
#include "scene/fonts.hpp"

namespace Vessik::Duovex {

std::unique_ptr<ScriptedRun> ScriptedRun::Start(const RunOptions& options, engine::Vec2 screen, bool trace,
                                                std::ostream& err) {
  std::unique_ptr<ScriptedRun> run(new ScriptedRun());
  run->script_ = LoadScript(options.script);
  if (!run->script_.error.empty()) {
    err << "duovex: " << run->script_.error << "\n";
    return nullptr;
  }
  // The sinks get the address of the run's own counter, so the run has to stay where it is on the
  // heap.
  run->sinks_.emplace(run->log_, trace ? &run->frame_ : nullptr);
  if (!run->sinks_->Route(options.logFile)) {
    err << "duovex: cannot write the log file " << options.logFile.string() << "\n";
    return nullptr;
  }
  SessionOptions so = SessionOptionsOf(options);
  so.screenSize = screen;
  std::string error;
  run->session_ = GameSession::Create(so, run->log_, error);
  if (!run->session_) {
    err << "duovex: " << error << "\n";
    return nullptr;
  }
  run->player_.emplace(run->script_, err);
  run->text_.emplace(run->log_, &MakeFontLibrary);
  // The callback holds a plain pointer into `text_`, which stays good because the run is neither
  // moved nor copied.
  run->player_->SetLayoutRefresh([text = &*run->text_](GameSession& s) {
    engine::World& world = s.world();
    text->GrowBoxes(world.root(), world.screenSize(), platform::LabelLanguage(world));
  });
  return run;
}

}  // namespace Vessik::Duovex
