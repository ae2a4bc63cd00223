#pragma once
// Plays a script's actions on a game session, frame by frame: what the headless runner, the screenshot tool
// and the window share. "press" and "tap" go through the session's pointer as a player's click does: the
// pointer goes down before the frame of the step and comes up before the next frame, and a control is
// clicked after the frame of its release.

#include <functional>
#include <iosfwd>
#include <optional>

#include "app/desktop/script.hpp"
#include "engine/core/math.hpp"

namespace Vessik::Duovex {

class GameSession;

class ScriptPlayer {
 public:
  // `script` must outlive the player. Errors of steps (a press that reaches no control) go to `err`, one
  // line each, and the run goes on.
  ScriptPlayer(const ScriptParse& script, std::ostream& err) : script_(script), err_(err) {}

  // Before frame `frame` runs: lets go of the pointer pressed the frame before, then applies every step due
  // at `frame`. Returns false when a step says to quit.
  bool BeforeFrame(long long frame, GameSession& session);

  // Called before a press finds its control's place, to bring the layout up to date as a drawn frame would
  // (texts' boxes grown to hold them) in a run that does not draw every frame.
  void SetLayoutRefresh(std::function<void(GameSession&)> refresh) { refresh_ = std::move(refresh); }

 private:
  bool Apply(const ScriptStep& step, GameSession& session);
  void PressAt(engine::Vec2 point, GameSession& session);
  // "press NAME": down at the centre of the control NAME finds.
  void PressControl(const ScriptStep& step, GameSession& session);
  void Show(const ScriptStep& step, GameSession& session);

  const ScriptParse& script_;
  std::ostream& err_;
  std::size_t next_ = 0;
  std::optional<engine::Vec2> held_;
  std::function<void(GameSession&)> refresh_;  // where the pointer is down, to come up before the next frame
};

}  // namespace Vessik::Duovex
