#pragma once
// The player's record of the daily challenge: the streak of days in a row cleared, the best streak, the last
// day cleared, and the tries and time spent on the day's level, kept in the store under keys of their own.
//
// Days come from the device's clock, which the player may set wrong, and no other clock is at hand. The
// rules: a clear on the day after the last day cleared makes the streak one longer, a clear on a later day
// (a day was missed) starts a new streak of 1, and a clock behind the last day cleared holds the streak (a
// clear then neither lengthens nor breaks it). So a clock set back never breaks or fakes a streak; a clock
// set a day ahead brings the next day's level early, which is then done when that day comes; a clock set
// further ahead counts as the days missed that it skips (the game cannot tell them apart).

#include <string>

namespace engine {
class KeyValueStore;
}

namespace Vessik::Duovex {

inline constexpr int kNoDay = -1;

namespace keys {
inline constexpr const char* kDailyStreak = "DailyStreak";
inline constexpr const char* kDailyBestStreak = "DailyBestStreak";
inline constexpr const char* kDailyLastCleared = "DailyLastCleared";
inline constexpr const char* kDailyTriesDay = "DailyTriesDay";
inline constexpr const char* kDailyTries = "DailyTries";
inline constexpr const char* kDailyClearedTry = "DailyClearedTry";
inline constexpr const char* kDailyPlayedMs = "DailyPlayedMs";
}  // namespace keys

struct DailyRecord {
  int streak = 0;
  int bestStreak = 0;
  int lastCleared = kNoDay;
  int triesDay = kNoDay;  // the day whose level the rest counts
  int tries = 0;          // tries started
  int clearedTry = 0;     // the try that cleared it; 0 while it is not cleared
  int playedMs = 0;       // time played on its tries

  friend bool operator==(const DailyRecord&, const DailyRecord&) = default;
};

// The streak as it stands on `today`: 0 once a day has been missed.
int StreakOn(const DailyRecord& record, int today);
// Tries started on `today`'s level, the try that cleared it (0: not cleared), and the time played on them.
int TriesOn(const DailyRecord& record, int today);
int ClearedTryOn(const DailyRecord& record, int today);
int PlayedMsOn(const DailyRecord& record, int today);

// A try of `today`'s level begins.
void StartTry(DailyRecord& record, int today);
// Time played on `today`'s level.
void AddPlayedMs(DailyRecord& record, int today, int ms);
// `today`'s level is cleared, on the try started last.
void RecordClear(DailyRecord& record, int today);

// The record in the store; values outside their range (a damaged or edited store) read as a fresh record's.
DailyRecord LoadDailyRecord(const engine::KeyValueStore& store);
// Writes the record and flushes the store. The best streak never goes down: a larger stored one stays.
void SaveDailyRecord(engine::KeyValueStore& store, const DailyRecord& record);

}  // namespace Vessik::Duovex
