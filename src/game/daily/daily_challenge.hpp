#pragma once
// The daily challenge in play: which day it is, the player's record, the day's level, and a run of it on
// the board as a side level (game_manager.hpp): its tries, time and outcomes go to the record and to play
// events of its own ("daily_start", "daily_fail", "daily_clear", each with the day), never to the numbered
// levels' progress, missions, skip counter or rate prompt.
//
// The day is read from the clock once when the component starts and again at each return from the
// background (or fixed by the scene); a run keeps the day it began on, across midnight too.

#include <functional>
#include <optional>

#include "engine/core/component.hpp"
#include "game/daily/daily_level.hpp"
#include "game/daily/daily_record.hpp"
#include "game/solver/board_geometry.hpp"

namespace Vessik::Duovex {

class GameManager;

class DailyChallenge : public engine::Component {
 public:
  static thread_local DailyChallenge* Instance;

  GameManager* game = nullptr;    // the board the day's level is played on
  BoardGeometry geometry;         // that board's, which the day's level is made and proven for
  std::optional<int> fixedDay;    // the day to play whatever the clock says (a scene value); none: the clock
  std::function<int()> clock;     // today's day by the device's clock; empty: TodayByClock
  std::function<void()> changed;  // the day or the record changed
  std::function<void()> cleared;  // the day's level was just cleared; the board stands until End

  int today() const { return today_; }
  const DailyRecord& record() const { return record_; }
  int streak() const { return StreakOn(record_, today_); }
  bool clearedToday() const { return ClearedTryOn(record_, today_) > 0; }
  // A run is on the board (from Begin to End).
  bool running() const { return runDay_.has_value(); }
  int runDay() const { return runDay_.value_or(today_); }

  // The day's level, made the first time it is asked for (tens of milliseconds, more in a browser).
  const DailyLevel& LevelOf(int day);
  // Starts making today's level a few milliseconds a frame (the menu's exit runs meanwhile); LevelOf
  // finishes what is left.
  void Prepare();

  // Plays today's level on the board, at once. The screens around the board are the caller's.
  void Begin();
  // Ends the run: the numbered level's board again, waiting for play. A try cut short counts as played.
  void End();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void ReadDay();
  void Started();
  void Failed();
  void Cleared();
  // Adds the time since the try began (or since the last count) and saves the record.
  void CountTime();
  void Event(const char* name);
  void KeepSearched();

  int today_ = 0;
  bool dayRead_ = false;
  DailyRecord record_;
  std::optional<DailyLevel> level_;
  std::optional<DailySearch> search_;  // today's level in the making
  std::optional<int> runDay_;
  bool tryRunning_ = false;
  double countedFrom_ = 0.0;  // scaled time up to which the try's time is counted
};

}  // namespace Vessik::Duovex
