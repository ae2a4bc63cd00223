// The daily challenge's record: streaks across days, missed days and a clock set wrong, today's tries,
// and the record in the store.
#include "game/daily/daily_record.hpp"

#include <gtest/gtest.h>

#include "engine/services/kv_store.hpp"

namespace Vessik::Duovex {
namespace {

constexpr int kDay = 20822;  // 2027-01-04

DailyRecord ClearedOn(std::initializer_list<int> days) {
  DailyRecord r;
  for (int day : days) {
    StartTry(r, day);
    RecordClear(r, day);
  }
  return r;
}

TEST(DailyStreak, GrowsDayByDayAndStartsAgainAfterAMissedDay) {
  const struct {
    const char* what;
    std::initializer_list<int> cleared;
    int today;
    int streak;  // as shown on `today`
    int best;
  } cases[] = {
      {"never played", {}, kDay, 0, 0},
      {"one day", {kDay}, kDay, 1, 1},
      {"the next day, before its clear", {kDay}, kDay + 1, 1, 1},
      {"three days in a row", {kDay, kDay + 1, kDay + 2}, kDay + 2, 3, 3},
      {"a day missed since", {kDay, kDay + 1}, kDay + 3, 0, 2},
      {"a day missed between", {kDay, kDay + 1, kDay + 3}, kDay + 3, 1, 2},
      {"a clear twice on a day", {kDay, kDay, kDay + 1}, kDay + 1, 2, 2},
      {"the clock set back: held", {kDay, kDay + 1}, kDay - 30, 2, 2},
      {"a clear with the clock set back changes nothing", {kDay, kDay + 1, kDay - 5}, kDay - 5, 2, 2},
      {"and the right clock goes on", {kDay, kDay + 1, kDay - 5, kDay + 2}, kDay + 2, 3, 3},
      {"the clock set a day ahead: one day early", {kDay, kDay + 1}, kDay, 2, 2},
  };
  for (const auto& c : cases) {
    const DailyRecord r = ClearedOn(c.cleared);
    EXPECT_EQ(StreakOn(r, c.today), c.streak) << c.what;
    EXPECT_EQ(r.bestStreak, c.best) << c.what;
  }
}

TEST(DailyStreak, ADayAheadIsDoneWhenItComesAndCountsOnce) {
  DailyRecord r = ClearedOn({kDay, kDay + 1});  // the second with the clock a day ahead
  // Back on the right day, and then on the next: its level was played already.
  RecordClear(r, kDay);
  EXPECT_EQ(r.streak, 2);
  RecordClear(r, kDay + 1);
  EXPECT_EQ(r.streak, 2);
  RecordClear(r, kDay + 2);
  EXPECT_EQ(r.streak, 3);
}

TEST(DailyTries, CountForTheirDayAndStartAgainOnTheNext) {
  DailyRecord r;
  StartTry(r, kDay);
  AddPlayedMs(r, kDay, 4000);
  StartTry(r, kDay);
  AddPlayedMs(r, kDay, 2500);
  AddPlayedMs(r, kDay + 1, 99999);  // another day's time does not count here
  EXPECT_EQ(TriesOn(r, kDay), 2);
  EXPECT_EQ(ClearedTryOn(r, kDay), 0);
  RecordClear(r, kDay);
  EXPECT_EQ(ClearedTryOn(r, kDay), 2);
  EXPECT_EQ(PlayedMsOn(r, kDay), 6500);
  EXPECT_EQ(TriesOn(r, kDay + 1), 0);
  StartTry(r, kDay + 1);
  EXPECT_EQ(TriesOn(r, kDay + 1), 1);
  EXPECT_EQ(ClearedTryOn(r, kDay + 1), 0);
  EXPECT_EQ(PlayedMsOn(r, kDay + 1), 0);
  EXPECT_EQ(r.streak, 1) << "tries leave the streak alone";
}

TEST(DailyRecordStore, ReadsBackWhatWasSavedAndFlushes) {
  engine::MemoryStore store;
  DailyRecord r = ClearedOn({kDay, kDay + 1});
  StartTry(r, kDay + 2);
  AddPlayedMs(r, kDay + 2, 1234);
  SaveDailyRecord(store, r);
  EXPECT_EQ(store.flushCount(), 1);
  EXPECT_EQ(LoadDailyRecord(store), r);
  EXPECT_EQ(LoadDailyRecord(engine::MemoryStore{}), DailyRecord{});
}

TEST(DailyRecordStore, DamagedValuesReadAsAFreshRecordsAndTheBestNeverShrinks) {
  engine::MemoryStore store;
  store.SetInt(keys::kDailyStreak, -4);
  store.SetInt(keys::kDailyLastCleared, -20);
  store.SetInt(keys::kDailyTriesDay, kDay);
  store.SetInt(keys::kDailyTries, -1);
  store.SetInt(keys::kDailyClearedTry, 7);  // more than the tries
  store.SetString(keys::kDailyBestStreak, "lots");
  DailyRecord r = LoadDailyRecord(store);
  EXPECT_EQ(r.streak, 0);
  EXPECT_EQ(r.lastCleared, kNoDay);
  EXPECT_EQ(r.tries, 0);
  EXPECT_EQ(r.clearedTry, 0);
  EXPECT_EQ(r.bestStreak, 0);
  // A best streak stored larger (by another copy of the game on the same store) is kept.
  store.SetInt(keys::kDailyBestStreak, 9);
  SaveDailyRecord(store, ClearedOn({kDay}));
  EXPECT_EQ(store.GetInt(keys::kDailyBestStreak, 0), 9);
  EXPECT_EQ(store.GetInt(keys::kDailyStreak, 0), 1);
}

}  // namespace
}  // namespace Vessik::Duovex
