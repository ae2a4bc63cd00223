#pragma once
// The state file of a headless run: the board's state, the screen, every shown UI node with its place and
// its laid-out text, the board's geometry on the screen and the house ads' state, as JSON.

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Log;
}

namespace Vessik::Duovex {

class GameSession;

// Lays out the labels' texts with the fonts a window draws with (set up here; their failure is one line on
// `log` and the texts go without textRect).
nlohmann::json StateOf(GameSession& session, engine::Log& log);

}  // namespace Vessik::Duovex
