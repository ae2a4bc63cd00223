#pragma once
// Carries out a script's actions on a game session: what the headless runner and the screenshot tool share.

#include <cstddef>
#include <iosfwd>

#include "app/desktop/script.hpp"

namespace Vessik::Duovex {

class GameSession;

// Applies every step of `script` due at `frame`, starting at `next` (advanced past them). A press that
// reaches no button is reported on `err` and the run goes on. Returns false when a step says to quit.
bool ApplyStepsOfFrame(const ScriptParse& script, std::size_t& next, long long frame, GameSession& session,
                       std::ostream& err);

}  // namespace Vessik::Duovex
