#pragma once
// The design targets of a level table, for people rather than for the solver: how often the default player
// clears a level on the first try, how many tries a level takes, how smoothly that rises from level to level,
// and whether every queued dot is on screen at the start of its level on every screen shape we support.
//
//   - levels 1 to 20: the default player clears at least 90 % of first tries;
//   - no level needs more than 8 expected tries of the default player;
//   - no level needs more than 2.5 times the expected tries of its 10-level moving median (the ten levels
//     from five before it to four after, moved inward at the ends of the checked range), so that a level is
//     never a wall among its neighbours; a rest (an easier level) is always welcome;
//   - every queued dot inside the camera's view, fitted to the board as the game fits it, at every aspect
//     from 9:21 portrait to 16:9 landscape.

#include <string>
#include <vector>

#include "app/desktop/levels_verify.hpp"
#include "scene/scene_values.hpp"

namespace Vessik::Duovex {

inline constexpr int kEasyStartLevels = 20;
inline constexpr double kEasyStartClear = 0.9;
inline constexpr double kMostTries = 8.0;
inline constexpr double kMostTriesOverMedian = 2.5;
inline constexpr int kMedianLevels = 10;

// A screen shape: width and height in any unit.
struct Aspect {
  const char* name;
  float width;
  float height;
};
// From the narrowest phone held upright to a wide landscape window.
extern const std::vector<Aspect> kCheckedAspects;

// One line per missed target, "level N: ..." (empty when every level meets every target). `checks` are
// consecutive levels.
std::vector<std::string> MissedTargets(const std::vector<LevelCheck>& checks, const SceneValues& values);

// The moving median of the default player's expected tries for each of `checks`.
std::vector<double> MovingMedianTries(const std::vector<LevelCheck>& checks);

// How many of a queue of `length` dots are outside the view at `aspect` (0: all in view).
int QueuedDotsOffScreen(int length, const Aspect& aspect, const SceneValues& values);

}  // namespace Vessik::Duovex
