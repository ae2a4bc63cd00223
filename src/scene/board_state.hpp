#pragma once
// A snapshot of the board for tools and tests: flags, counters, progress, and each rim's turn and the
// angles of its fixed dots.

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/math.hpp"

namespace Vessik::Duovex {

class GameManager;

struct RimState {
  float rotation = 0.0f;         // degrees, as turned by the tweens
  std::vector<float> dotAngles;  // degrees in [0, 360), counter-clockwise from the attach point, world space
};

struct BoardState {
  int levelPlayed = 0;
  int level = 0;
  int tableLevel = 0;
  int failCount = 0;
  bool isGameOver = false;
  bool canShoot = false;
  bool isGaming = false;
  bool success = false;
  int topNums = 0;
  int btmNums = 0;
  RimState top;
  RimState bottom;
};

BoardState CaptureBoardState(const GameManager& game);
nlohmann::json ToJson(const BoardState& state);

// Where the board is on a screen of `screen` pixels (y down from the top-left), as the main camera shows
// it: {"rims": [{"x", "y", "r"}, ...], "dots": [{"x", "y", "r"}, ...]}, each rim's centre and radius (TOP
// first) and every dot's centre and radius: on the rims, in the queues and in flight.
nlohmann::json ScreenGeometryJson(const GameManager& game, engine::Vec2 screen);

}  // namespace Vessik::Duovex
