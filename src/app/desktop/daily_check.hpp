#pragma once
// The daily challenge's levels for a run of days, made as the game makes them (on the board of the scene
// values), timed, and for `levels verify` replayed in the real game with the solver's taps.

#include <string>
#include <vector>

#include "app/levels_replay.hpp"
#include "game/daily/daily_level.hpp"

namespace Vessik::Duovex {

struct DailyCheck {
  DailyLevel daily;
  double seconds = 0.0;  // the making of the level, on one thread
  bool replayed = false;
  ReplayResult replay;

  // Empty when the day's level is in the target band and, when replayed, cleared in the game; otherwise one
  // line saying why not.
  std::string Problem() const;
};

// Days `firstDay` to `firstDay + days - 1`, spread over `jobs` threads.
std::vector<DailyCheck> CheckDailyLevels(const SceneValues& values, int firstDay, int days, int jobs,
                                         bool replay);

// The spread of the checked days: clear rates, expected tries and the time per day.
std::string DailySummary(const std::vector<DailyCheck>& checks);

}  // namespace Vessik::Duovex
