/*
 * Holds the rules for streaks, tries and play time, and moves the record to and from the key-value
 * store. The streak goes by lastCleared, while tries, clearedTry and playedMs belong to triesDay
 * alone and read as 0 for another day. StartTry has to come first on a new day, since it moves
 * triesDay and resets those counts.
 */
#include "game/daily/daily_record.hpp"

#include <algorithm>
#include <climits>

#include "engine/services/kv_store.hpp"
#include "game/daily/daily_date.hpp"

namespace Vessik::Duovex {

namespace {

// A stored day: a day number of the calendar's range, or none.
int ReadDay(const engine::KeyValueStore& store, const char* key) {
  const int day = store.GetInt(key, kNoDay);
  return day >= kFirstDailyDay && day <= kLastDailyDay ? day : kNoDay;
}

// A stored count: 0 up to `most`, else 0.
int ReadCount(const engine::KeyValueStore& store, const char* key, int most) {
  const int value = store.GetInt(key, 0);
  return value >= 0 && value <= most ? value : 0;
}

}  // namespace

int StreakOn(const DailyRecord& r, int today) {
  // Yesterday's clear still counts, as today's level may yet be cleared: with today 100, a last
  // clear on 99 keeps the streak and one on 98 gives 0.
  return r.lastCleared != kNoDay && r.lastCleared >= today - 1 ? r.streak : 0;
}

int TriesOn(const DailyRecord& r, int today) { return r.triesDay == today ? r.tries : 0; }

int ClearedTryOn(const DailyRecord& r, int today) { return r.triesDay == today ? r.clearedTry : 0; }

int PlayedMsOn(const DailyRecord& r, int today) { return r.triesDay == today ? r.playedMs : 0; }

void StartTry(DailyRecord& r, int today) {
  if (r.triesDay != today) {
    r.triesDay = today;
    r.tries = 0;
    r.clearedTry = 0;
    r.playedMs = 0;
  }
  if (r.tries < INT_MAX) ++r.tries;
}

void AddPlayedMs(DailyRecord& r, int today, int ms) {
  // Time for a day other than the one being counted is dropped, not added to the wrong level.
  if (r.triesDay != today || ms <= 0) return;
  // Compares with the room left instead of adding first, so the sum cannot overflow; it stops at
  // INT_MAX.
  r.playedMs = ms > INT_MAX - r.playedMs ? INT_MAX : r.playedMs + ms;
}

void RecordClear(DailyRecord& r, int today) {
  if (r.triesDay != today) StartTry(r, today);  // a clear is always of a try
  // The first clear stands: a level cleared on try 3 and played again still shows 3.
  if (r.clearedTry == 0) r.clearedTry = r.tries;
  if (r.lastCleared != kNoDay && today <= r.lastCleared) return;  // done, or a clock set back: held
  // With a streak of 4 last cleared on day 20, a clear on day 21 makes it 5 and one on day 23
  // makes it 1.
  r.streak = r.lastCleared != kNoDay && today == r.lastCleared + 1 ? r.streak + 1 : 1;
  r.lastCleared = today;
  r.bestStreak = std::max(r.bestStreak, r.streak);
}

DailyRecord LoadDailyRecord(const engine::KeyValueStore& store) {
  DailyRecord r;
  // A streak cannot be longer than the days there are.
  constexpr int kLongest = kLastDailyDay + 1;
  r.streak = ReadCount(store, keys::kDailyStreak, kLongest);
  r.bestStreak = std::max(ReadCount(store, keys::kDailyBestStreak, kLongest), r.streak);
  r.lastCleared = ReadDay(store, keys::kDailyLastCleared);
  // Without a last day there is nothing for a streak to continue from.
  if (r.lastCleared == kNoDay) r.streak = 0;
  r.triesDay = ReadDay(store, keys::kDailyTriesDay);
  r.tries = r.triesDay == kNoDay ? 0 : ReadCount(store, keys::kDailyTries, INT_MAX);
  // Bounded by the tries just read, so tries must be loaded first: a stored clearing try of 5 with
  // 2 tries reads as 0.
  r.clearedTry = r.triesDay == kNoDay ? 0 : ReadCount(store, keys::kDailyClearedTry, r.tries);
  r.playedMs = r.triesDay == kNoDay ? 0 : ReadCount(store, keys::kDailyPlayedMs, INT_MAX);
  return r;
}

void SaveDailyRecord(engine::KeyValueStore& store, const DailyRecord& r) {
  store.SetInt(keys::kDailyStreak, r.streak);
  // Reads the stored best back before writing: a record with 3 over a stored 7 leaves 7.
  store.SetInt(keys::kDailyBestStreak,
               std::max(r.bestStreak, ReadCount(store, keys::kDailyBestStreak, kLastDailyDay + 1)));
  store.SetInt(keys::kDailyLastCleared, r.lastCleared);
  store.SetInt(keys::kDailyTriesDay, r.triesDay);
  store.SetInt(keys::kDailyTries, r.tries);
  store.SetInt(keys::kDailyClearedTry, r.clearedTry);
  store.SetInt(keys::kDailyPlayedMs, r.playedMs);
  store.Flush();
}

}  // namespace Vessik::Duovex
