#include "app/desktop/script_actions.hpp"

#include <ostream>

#include "engine/core/node.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui.hpp"
#include "scene/game_session.hpp"
#include "scene/ui_lookup.hpp"

namespace Vessik::Duovex {

bool ScriptPlayer::BeforeFrame(long long frame, GameSession& session) {
  if (held_) {
    session.pointer().Release(session.world(), *held_);
    held_.reset();
  }
  bool keepGoing = true;
  while (next_ < script_.steps.size() && script_.steps[next_].frame == frame) {
    if (!Apply(script_.steps[next_++], session)) keepGoing = false;
  }
  return keepGoing;
}

void ScriptPlayer::PressAt(engine::Vec2 point, GameSession& session) {
  // One pointer: a second press in the same frame lets go of the first where it was.
  if (held_) session.pointer().Release(session.world(), *held_);
  session.pointer().Press(session.world(), point);
  held_ = point;
}

void ScriptPlayer::PressControl(const ScriptStep& step, GameSession& session) {
  const auto fail = [&](const std::string& why) {
    err_ << "script line " << step.line << ": press: " << why << "\n";
  };
  std::string error;
  engine::Button* button = session.FindControl(step.argument, error);
  if (button == nullptr) return fail(error);
  const engine::Vec2 screen = session.world().screenSize();
  // A row of a scrolling list is scrolled into view first, as a player would.
  if (engine::ScrollView* view = engine::EnclosingScrollView(button->node()))
    view->ScrollToShow(button->node(), screen);
  const auto* rt = button->node().GetComponent<engine::RectTransform>();
  const auto at = rt != nullptr ? engine::PlaceOnScreen(*rt, screen) : std::nullopt;
  if (!at) return fail("'" + UiPath(button->node()) + "' has no place on the screen");
  const engine::Vec2 centre{at->rect.x + at->rect.w * 0.5f, at->rect.y + at->rect.h * 0.5f};
  if (centre.x < 0.0f || centre.y < 0.0f || centre.x > screen.x || centre.y > screen.y)
    return fail("'" + UiPath(button->node()) + "' is off the screen");
  // Pressed as a click would be, also when something else is on top: the player's click lands there too.
  const engine::Button* top = engine::HitTestButton(session.world().root(), centre, screen);
  if (top != button) {
    fail("'" + UiPath(button->node()) + "' is covered at its centre by " +
         (top != nullptr ? "'" + UiPath(top->node()) + "'" : std::string("something that takes no press")));
  }
  PressAt(centre, session);
}

void ScriptPlayer::Show(const ScriptStep& step, GameSession& session) {
  engine::Node* node = session.world().root().Find(step.argument);
  if (node == nullptr) {
    err_ << "script line " << step.line << ": show: no node '" << step.argument << "'\n";
    return;
  }
  for (engine::Node* n = node; n != nullptr; n = n->parent()) n->SetActive(true);
  // At rest, where its slide in ends.
  for (const char* window : {"Backdrop/Window", "Window"}) {
    if (engine::Node* w = node->Find(window)) {
      if (auto* rt = w->GetComponent<engine::RectTransform>()) rt->anchoredPosition.x = 0.0f;
    }
  }
}

bool ScriptPlayer::Apply(const ScriptStep& step, GameSession& session) {
  // A press or a tap lands on the layout as a window draws it: boxes grown to their texts.
  if (refresh_ && (step.action == ScriptAction::Press || step.action == ScriptAction::Tap)) refresh_(session);
  switch (step.action) {
    case ScriptAction::Tap: {
      const engine::Vec2 screen = session.world().screenSize();
      PressAt({screen.x * step.x, screen.y * step.y}, session);
      return true;
    }
    case ScriptAction::Play:
      // The menu's play control at once, even while the menu is still coming in: a run's start, not a click.
      if (!session.PressPlay())
        err_ << "script line " << step.line << ": play: the menu's play control is not shown\n";
      return true;
    case ScriptAction::Daily:
      // The same for the daily control: its day's level after the same exit.
      if (!session.PressDaily())
        err_ << "script line " << step.line << ": daily: the menu's daily control is not shown\n";
      return true;
    case ScriptAction::Press:
      PressControl(step, session);
      return true;
    case ScriptAction::Show:
      Show(step, session);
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

}  // namespace Vessik::Duovex
