#pragma once
// The start that the headless runner and the screenshot tool share: the script read, the log routed and
// the session built on a screen of a given size, each failure one line on the error stream.

#include <iosfwd>
#include <memory>
#include <optional>

#include "app/desktop/script.hpp"
#include "app/desktop/script_actions.hpp"
#include "app/log_sinks.hpp"
#include "app/session_options.hpp"
#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "platform/sdl/label_measure.hpp"
#include "scene/game_session.hpp"

namespace Vessik::Duovex {

class ScriptedRun {
 public:
  // Null when the script, the log file or the session cannot be had: the reason is on `err` and the run
  // exits with 2. With `trace`, each log line starts with the frame number.
  static std::unique_ptr<ScriptedRun> Start(const RunOptions& options, engine::Vec2 screen, bool trace,
                                            std::ostream& err);
  ScriptedRun(const ScriptedRun&) = delete;
  ScriptedRun& operator=(const ScriptedRun&) = delete;

  engine::Log& log() { return log_; }
  LogSinks& sinks() { return *sinks_; }
  GameSession& session() { return *session_; }
  // The frame being run, which the trace prefix reads.
  long long& frame() { return frame_; }
  // Lets go of the pointer a script pressed the frame before and applies the steps of `frame()`; false
  // when a step says to quit.
  bool BeforeFrame() { return player_->BeforeFrame(frame_, *session_); }

 private:
  ScriptedRun() = default;

  engine::Log log_;
  long long frame_ = 0;
  std::optional<LogSinks> sinks_;
  ScriptParse script_;
  std::optional<ScriptPlayer> player_;
  std::unique_ptr<GameSession> session_;
  // Lays texts out for the script's taps and presses: their boxes grow before a place is found.
  std::optional<platform::LabelMeasure> text_;
};

}  // namespace Vessik::Duovex
