/*
 * Turns the running session into JSON text for the page's script. The full description gathers the
 * screen, level, clock, circles, start control and daily challenge; a single control can also be
 * asked for by path. Things that are absent become null, an empty list or an empty string, so the
 * caller gets an answer in each of these cases. The code reads the session and does not press or
 * advance anything.
 */
#include "app/page_state.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/node.hpp"
#include "engine/core/sprite.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/ui.hpp"
#include "game/daily/daily_challenge.hpp"
#include "game/daily/daily_date.hpp"
#include "game/game_manager.hpp"
#include "scene/game_session.hpp"
#include "scene/ui_lookup.hpp"

namespace Vessik::Duovex {

namespace {

// Clamps before scaling and rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.2 gives
// 255.
int Channel(float c) { return static_cast<int>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

nlohmann::json Control(GameSession& session, std::string_view path, engine::Vec2 screen) {
  const UiMatches found = FindUiNodes(session.world().root(), std::string(path));
  // The path must name exactly one shown node; none or several give null, as does a node that has
  // no place on the screen.
  if (found.shown.size() != 1) return nullptr;
  const auto* rt = found.shown.front()->GetComponent<engine::RectTransform>();
  const auto placed = rt != nullptr ? engine::PlaceOnScreen(*rt, screen) : std::nullopt;
  if (!placed) return nullptr;
  const engine::Vec2 centre{placed->rect.x + placed->rect.w * 0.5f, placed->rect.y + placed->rect.h * 0.5f};
  // Ready: a press at its centre reaches it, and it takes presses now.
  const engine::Button* hit = engine::HitTestButton(session.world().root(), centre, screen);
  // Comparing the RectTransform catches another button lying on top of this one. A control still
  // fading in, with alpha below 1, is not ready either.
  const bool ready = hit != nullptr && hit->node().GetComponent<engine::RectTransform>() == rt &&
                     IsInteractable(*hit) && placed->alpha >= 1.0f;
  return {{"x", centre.x}, {"y", centre.y}, {"ready", ready}};
}

// Today's daily challenge: its date, whether it is on the board, and then its level's line.
nlohmann::json Daily(GameSession& session) {
  DailyChallenge* daily = session.daily().daily;
  if (daily == nullptr) return nullptr;
  nlohmann::json state = {
      {"date", DayText(daily->runDay())}, {"running", daily->running()}, {"line", nullptr}};
  // The level's line is worked out only while the challenge runs; otherwise "line" stays null.
  if (daily->running()) state["line"] = DailyLevelLine(daily->LevelOf(daily->runDay()));
  return state;
}

}  // namespace

std::string DailyLevelLineFor(GameSession& session, int year, int month, int day) {
  const CivilDate date{year, month, day};
  // The range tests come first, so only plausible numbers reach the day conversion. The round trip
  // then catches days a month lacks: 30 February passes the ranges but does not come back as the
  // same date.
  const bool real = year >= 1970 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
                    DateOfDay(DayOfDate(date)) == date;
  // This test also guards the next line, which reads the board's geometry through the daily
  // pointer.
  if (!real || session.daily().daily == nullptr) return "no such day";
  return DailyLevelLine(MakeDailyLevel(session.daily().daily->geometry, DayOfDate(date)));
}

std::string DescribeForPage(GameSession& session, engine::Vec2 screenPixels, long long frames,
                            double frameMs) {
  engine::World& world = session.world();
  GameManager& game = session.game();
  nlohmann::json circles = nlohmann::json::array();
  std::vector<engine::Camera*> cameras;
  world.root().GetComponentsInChildren(cameras);
  // Without a camera or a centre sprite the list stays empty. Positions come from the first camera
  // found, and both circles report the one sprite's colour.
  if (!cameras.empty() && game.CircleCenterSprite != nullptr) {
    const engine::Camera& camera = *cameras.front();
    const engine::Color c = game.CircleCenterSprite->color;
    for (const engine::Node* circle : {game.CircleTOP, game.CircleBOTTOM}) {
      if (circle == nullptr) continue;
      const engine::Vec2 at = camera.WorldToScreen(circle->position(), screenPixels);
      circles.push_back({{"x", at.x}, {"y", at.y}, {"rgb", {Channel(c.r), Channel(c.g), Channel(c.b)}}});
    }
  }
  const nlohmann::json state = {
      {"screen", session.screen()},
      {"level", game.levelPlayed()},
      {"language", world.localization() != nullptr
                       ? std::string(engine::LanguageName(world.localization()->CurrentLanguage()))
                       : std::string()},
      {"time", world.time().time},
      {"frames", frames},
      {"frameMs", frameMs},
      {"start", Control(session, "MainUI/BtnStart", screenPixels)},
      {"queued", game.topNums + game.btmNums},
      {"circles", circles},
      {"daily", Daily(session)}};
  return state.dump();
}

// A control that is not found is dumped as the text "null", so the result is valid JSON either
// way.
std::string DescribeControl(GameSession& session, std::string_view path, engine::Vec2 screenPixels) {
  return Control(session, path, screenPixels).dump();
}

}  // namespace Vessik::Duovex
