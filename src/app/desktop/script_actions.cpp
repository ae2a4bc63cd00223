#include "app/desktop/script_actions.hpp"

#include <ostream>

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
      if (!session.PressPlay())
        err << "script line " << step.line << ": play: the menu's play control is not shown\n";
      return true;
    case ScriptAction::Daily:
      if (!session.PressDaily())
        err << "script line " << step.line << ": daily: the menu's daily control is not shown\n";
      return true;
    case ScriptAction::Press:
      if (const std::string error = session.Press(step.argument); !error.empty())
        err << "script line " << step.line << ": press: " << error << "\n";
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

bool ApplyStepsOfFrame(const ScriptParse& script, std::size_t& next, long long frame, GameSession& session,
                       std::ostream& err) {
  bool keepGoing = true;
  while (next < script.steps.size() && script.steps[next].frame == frame) {
    if (!Apply(script.steps[next++], session, err)) keepGoing = false;
  }
  return keepGoing;
}

}  // namespace Vessik::Duovex
