#pragma once
// The running game as the browser page's script sees it (duovex_state() in web_main.cpp): which screen
// shows, the level, the world's clock, where the start control is, the dots still queued, and where the
// circles' centres are drawn with their colours. The browser test drives and checks the page with it.

#include <string>

#include "engine/core/math.hpp"

namespace Vessik::Duovex {

class GameSession;

// One JSON object: {"screen", "level", "language", "time", "frames", "frameMs", "start": {x, y, ready} or
// null, "queued" (the dots still in the queues), "circles": [{x, y, rgb}], "daily": {"date", "running",
// "line"}}, positions in screen pixels (y down) of a screen of `screenPixels`; `frames` is the count of
// presented frames, `frameMs` the work of one; the daily's "line" is its level's (daily_level.hpp) while
// it runs.
std::string DescribeForPage(GameSession& session, engine::Vec2 screenPixels, long long frames,
                            double frameMs);

// The shown control at `path` (a node name or a path of names, as a script's press) as {x, y, ready}: its
// centre in screen pixels, and whether a press there reaches it and it takes presses now; "null" when no
// one such control shows.
std::string DescribeControl(GameSession& session, std::string_view path, engine::Vec2 screenPixels);

// The daily challenge's level line of a date on the session's board, as "duovex daily --date" prints it;
// "no such day" for a date that is not one.
std::string DailyLevelLineFor(GameSession& session, int year, int month, int day);

}  // namespace Vessik::Duovex
