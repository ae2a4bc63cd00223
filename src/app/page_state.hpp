#pragma once
// The running game as the browser page's script sees it (duovex_state() in web_main.cpp): which screen
// shows, the level, the world's clock, where the start, settings and settings panel's home controls are,
// the dots still queued, and where the circles' centres are drawn with their colours. The browser test
// drives and checks the page with it.

#include <string>

#include "engine/core/math.hpp"

namespace Vessik::Duovex {

class GameSession;

// One JSON object: {"screen", "level", "time", "frames", "frameMs", "start", "settings", "home" (each
// {x, y, ready} or null), "queued", "circles": [{x, y, rgb}]}, positions in screen pixels (y down) of a
// screen of `screenPixels`; `frames` is the count of presented frames, `frameMs` the work of one.
std::string DescribeForPage(GameSession& session, engine::Vec2 screenPixels, long long frames,
                            double frameMs);

}  // namespace Vessik::Duovex
