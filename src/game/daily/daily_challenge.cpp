/*
 * Runs the day's level from its making to the saved record. Start loads the record and reads the
 * day; Prepare and Update build the level in slices, and LevelOf finishes the search when the
 * level is wanted at once. Begin fixes runDay_ and hands the level to the game manager with
 * callbacks, through which Started, Failed and Cleared change record_, save it and send events.
 * today_ may move on during a run, so the run's own code goes by runDay().
 */
#include "game/daily/daily_challenge.hpp"

#include <chrono>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/text/localization.hpp"
#include "game/daily/daily_date.hpp"
#include "game/daily/daily_texts.hpp"
#include "game/data_manager.hpp"
#include "game/game_manager.hpp"

namespace Vessik::Duovex {

thread_local DailyChallenge* DailyChallenge::Instance = nullptr;

void DailyChallenge::Awake() { Instance = this; }

void DailyChallenge::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void DailyChallenge::Start() {
  record_ = LoadDailyRecord(world().store());
  ReadDay();
}

void DailyChallenge::ReadDay() {
  const int day = fixedDay ? *fixedDay : (clock ? clock() : TodayByClock());
  if (!dayRead_ || day != today_) world().log().Write("daily challenge: today is " + DayText(day));
  today_ = day;
  dayRead_ = true;
  if (changed) changed();
}

void DailyChallenge::Prepare() {
  if ((level_ && level_->day == today_) || (search_ && search_->level().day == today_)) return;
  search_.emplace(geometry, today_);
}

void DailyChallenge::Update() {
  if (!search_) return;
  // A few milliseconds a frame, so that the frames on screen meanwhile keep their pace.
  constexpr auto kBudget = std::chrono::milliseconds(6);
  const auto started = std::chrono::steady_clock::now();
  // The clock is looked at only after a step, so a frame gets through at least one candidate and
  // may overrun the budget by the length of that step.
  while (!search_->Step()) {
    if (std::chrono::steady_clock::now() - started >= kBudget) return;
  }
  KeepSearched();
}

void DailyChallenge::KeepSearched() {
  // level() refers into search_, so the copy has to come before the reset.
  level_ = search_->level();
  search_.reset();
  if (!level_->inBand)
    world().log().WriteError("daily challenge: no candidate of " + DayText(level_->day) +
                             " met the target band; playing the closest fair one");
}

const DailyLevel& DailyChallenge::LevelOf(int day) {
  if (!level_ || level_->day != day) {
    // A search that Prepare began for this day goes on from where it stands; one for another day
    // is replaced.
    if (!search_ || search_->level().day != day) search_.emplace(geometry, day);
    while (!search_->Step()) {
    }
    KeepSearched();
  }
  return *level_;
}

void DailyChallenge::Begin() {
  if (game == nullptr || running()) return;
  runDay_ = today_;
  const int day = *runDay_;
  SideLevel side;
  side.level = LevelOf(day).level;
  side.caption = [this, day] {
    const engine::Localization* texts = world().localization();
    const std::string date = ShownDate(texts, day);
    if (texts == nullptr) return date;
    return texts->GetFormattedText("TxtDailyCaption", std::vector<std::string>{date}).value_or(date);
  };
  side.started = [this] { Started(); };
  side.failed = [this] { Failed(); };
  side.cleared = [this] { Cleared(); };
  game->PlaySideLevel(std::move(side));
}

void DailyChallenge::End() {
  if (!running()) return;
  // The time is counted while runDay_ is still set: after the reset runDay() falls back to today_,
  // and past midnight AddPlayedMs would drop the time because triesDay is another day.
  if (tryRunning_) {
    tryRunning_ = false;
    CountTime();
  }
  runDay_.reset();
  if (game != nullptr) game->EndSideLevel();
  if (changed) changed();
}

void DailyChallenge::Started() {
  StartTry(record_, runDay());
  tryRunning_ = true;
  countedFrom_ = world().time().time;
  SaveDailyRecord(world().store(), record_);
  Event("daily_start");
}

void DailyChallenge::Failed() {
  tryRunning_ = false;
  CountTime();
  Event("daily_fail");
}

void DailyChallenge::Cleared() {
  tryRunning_ = false;
  // CountTime saves the record, so the clear goes in first and reaches the store in the same
  // write.
  RecordClear(record_, runDay());
  CountTime();
  Event("daily_clear");
  if (changed) changed();
  if (cleared) cleared();
}

void DailyChallenge::CountTime() {
  const double now = world().time().time;
  // Rounds to the nearest millisecond: 1.2346 s gives floor(1235.1) = 1235. The range check below
  // keeps the cast within int.
  const double ms = std::floor((now - countedFrom_) * 1000.0 + 0.5);
  countedFrom_ = now;
  AddPlayedMs(record_, runDay(), ms > 0.0 && ms < 2e9 ? static_cast<int>(ms) : 0);
  SaveDailyRecord(world().store(), record_);
}

void DailyChallenge::Event(const char* name) {
  const int day = runDay();
  world().log().Write(std::string(name) + " " + DayText(day) + " try " +
                      std::to_string(TriesOn(record_, day)));
  if (DataManager::instance != nullptr) DataManager::instance->DataUpload(name, "day", day);
}

void DailyChallenge::OnApplicationPause(bool paused) {
  if (paused) {
    if (tryRunning_) CountTime();
    return;
  }
  // Moves the mark to now, so that nothing between the pause and the return counts as play.
  countedFrom_ = world().time().time;
  ReadDay();
}

void DailyChallenge::OnApplicationQuit() {
  if (tryRunning_) CountTime();
}

}  // namespace Vessik::Duovex
