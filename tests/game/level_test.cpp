// The level rule, the lookup, the table loader and the saved level numbers.
#include <gtest/gtest.h>
#include <limits>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/analytics.hpp"
#include "engine/services/kv_store.hpp"
#include "game/data_manager.hpp"
#include "game/level.hpp"
#include "game/level_manager.hpp"
#include "game/progress.hpp"
#include "game/progress_keys.hpp"

namespace Vessik::Duovex {
namespace {

// Follows a level number from its computed record, through the lookup and the table loader, to the
// two numbers kept in the store, and ends with how DataManager reports analytics failures. A live
// LevelManager's table answers for the positions it holds; other numbers, and table rows that
// cannot be used, fall back to the computed rule. LevelManager and DataManager publish themselves
// through a static pointer while they live, so the tests build them in an inner scope and check
// that the pointer is null again afterwards.
TEST(LevelRule, TableOfCases) {
  struct Case {
    int n;
    float size, delay;
    int ease, loop;
    float ratio;
    bool writes;
  };
  // Most values follow from remainders, which in C++ take the sign of the dividend. The delay is 9
  // - n % 3, and from level 10 the ease is n % 28: level 499 gives 9 - 1 = 8 and 499 - 476 = 23.
  // Level -29 gives 9 + 2 = 11 and an ease of -1. Levels 1 to 9 have fixed size, ease and loop
  // values, and the speed ratios drop to 0 at level 500.
  const Case cases[] = {
      {1, 0.4f, 8, 1, 1, 1.0f, false},     {2, 0.4f, 7, 1, 1, 1.0f, false},
      {3, 0.4f, 9, 1, 1, 1.0f, false},     {9, 0.4f, 9, 1, 1, 1.0f, false},
      {10, 0.3f, 8, 10, 1, 1.0f, false},   {11, 0.2f, 7, 11, 0, 1.0f, false},
      {28, 0.3f, 8, 0, 1, 1.0f, false},    {56, 0.2f, 7, 0, 1, 1.0f, false},
      {499, 0.3f, 8, 23, 0, 1.0f, false},  {500, 0.2f, 7, 24, 1, 0.0f, false},
      {1200, 0.4f, 9, 24, 1, 0.0f, false}, {1201, 0.3f, 8, 25, 0, 0.0f, true},
      {0, 0.4f, 9, 0, 1, 1.0f, false},     {-1, 0.5f, 10, -1, 1, 1.0f, false},
      {-2, 0.6f, 11, -2, 1, 1.0f, false},  {-29, 0.6f, 11, -1, 1, 1.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    engine::MemoryStore store;
    const Level l(c.n, &store);
    EXPECT_EQ(l.levelNumber, c.n);
    EXPECT_FLOAT_EQ(l.sizeRayonRation, c.size);
    EXPECT_FLOAT_EQ(l.rotateDelay, c.delay);
    EXPECT_EQ(l.rotateEaseType, c.ease);
    EXPECT_EQ(l.rotateLoopType, c.loop);
    EXPECT_EQ(l.ratioRotationSpeedTOP, c.ratio);
    EXPECT_EQ(l.ratioRotationSpeedBOTTOM, c.ratio);
    // The rule fills in no dots and no angle; a computed record has them all at 0.
    EXPECT_EQ(l.DotsToTopList + l.DotsOnTop + l.DotsToBtmList + l.DotsOnBtm + l.AngleSet, 0);
    if (c.writes) {
      // Merely constructing level 1201 with a store sets both saved numbers back to 1200, while
      // 1200 itself writes nothing. Code that only wants to look at such a record must pass a null
      // store to avoid this.
      EXPECT_EQ(store.GetInt(keys::kLevel, 0), 1200);
      EXPECT_EQ(store.GetInt(keys::kLevelPlayed, 0), 1200);
      EXPECT_EQ(store.flushCount(), 0);  // not flushed
    } else {
      EXPECT_TRUE(store.Entries().empty());
    }
  }
}

// The dot and angle fields get five different values, so a skipped or swapped one would show in
// the comparison.
TEST(LevelRule, CopyInfoCopiesEveryFieldAndIgnoresNull) {
  Level source(13, nullptr);
  source.DotsToTopList = 4;
  source.DotsOnTop = 5;
  source.DotsToBtmList = 6;
  source.DotsOnBtm = 7;
  source.AngleSet = 8;
  Level target;
  target.CopyInfo(&source);
  EXPECT_EQ(target, source);
  const Level before = target;
  target.CopyInfo(nullptr);
  EXPECT_EQ(target, before);
}

class LookupTest : public ::testing::Test {
 protected:
  // Both outlive the worlds that the tests create from them, since those are locals of the test
  // body.
  engine::Log log;
  engine::MemoryStore store;
};

TEST_F(LookupTest, TableEntriesAreSharedAndEverythingElseIsComputed) {
  // A manager still alive from elsewhere would answer from its own table and spoil the next check.
  ASSERT_EQ(LevelManager::self, nullptr);
  // No live manager: the rule for every number.
  EXPECT_EQ(LevelManager::GetLevel(1, store)->rotateDelay, 8.0f);
  {
    engine::World world(log, store);
    auto& manager = world.CreateNode("Levels").AddComponent<LevelManager>();
    for (int n = 1; n <= 3; ++n) {
      auto l = std::make_shared<Level>();
      l->levelNumber = n;
      l->DotsOnTop = n;
      manager.levels.push_back(l);
    }
    EXPECT_EQ(LevelManager::self, &manager);
    for (int n = 1; n <= 3; ++n) {
      // The shared pointer itself is compared, not the values: callers get the table's own entry,
      // so a change made through one is seen by all.
      EXPECT_EQ(LevelManager::GetLevel(n, store), manager.levels[n - 1]);
      EXPECT_EQ(LevelManager::GetLevel(n, store).get(), LevelManager::GetLevel(n, store).get());
    }
    // With three entries, 4 is the first number past the end.
    for (const int n : {0, -1, 4, 1201}) {
      SCOPED_TRACE(n);
      const auto a = LevelManager::GetLevel(n, store);
      EXPECT_EQ(a->levelNumber, n);
      EXPECT_EQ(a->DotsOnTop, 0);
      // The first record is still held by a, so the second cannot reuse its address and the
      // comparison is reliable.
      EXPECT_NE(a.get(), LevelManager::GetLevel(n, store).get());  // new on every call
    }
    EXPECT_EQ(store.GetInt(keys::kLevelPlayed, 0), 1200);  // from 1201
  }
  EXPECT_EQ(LevelManager::self, nullptr);
}

constexpr const char* kLevelHeader =
    "levelNumber\tsizeRayonRation\trotateDelay\trotateEaseType\trotateLoopType\tratioRotationSpeedTOP\t"
    "ratioRotationSpeedBOTTOM\tDotsToTopList\tDotsOnTop\tDotsToBtmList\tDotsOnBtm\tAngleSet\n";

TEST_F(LookupTest, TableParserKeepsNumberingAcrossBadRows) {
  engine::LogCapture capture(log);
  const std::string header = kLevelHeader;
  // The second row has a word where the delay belongs, and the third ends in CR LF, which must not
  // spoil its last field.
  const std::string content = header +
                              "1\t0.4\t9.0\t1\t2\t1.0\t1.0\t2\t1\t2\t1\t0\n"
                              "2\t0.4\tslow\t1\t2\t1.0\t1.0\t2\t1\t2\t1\t0\n"
                              "3\t0.4\t8.5\t7\t0\t1.5\t0.5\t3\t2\t4\t1\t9\r\n";
  const auto table = ParseLevelTable(content, "levels.tsv", log);
  // The bad row still takes up a place. Dropping it would shift level 3 into position 2, and
  // lookup goes by position.
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0]->DotsToTopList, 2);
  EXPECT_EQ(*table[1], Level(2, nullptr));  // the bad row gets the rule's record
  EXPECT_EQ(table[2]->rotateEaseType, 7);
  EXPECT_FLOAT_EQ(table[2]->ratioRotationSpeedBOTTOM, 0.5f);
  EXPECT_EQ(table[2]->AngleSet, 9);
  ASSERT_EQ(capture.errors().size(), 1u);
  EXPECT_NE(capture.errors()[0].find("levels.tsv:3:"), std::string::npos) << capture.errors()[0];

  capture.Clear();
  // A file that cannot be opened gives an empty table and one logged error rather than an
  // exception.
  EXPECT_TRUE(LoadLevelTable("/nonexistent/levels.tsv", log).empty());
  EXPECT_EQ(capture.errors().size(), 1u);
}

TEST_F(LookupTest, RowsOutsideTheBoardsRangesGetTheRulesRecord) {
  engine::LogCapture capture(log);
  // Each row breaks one bound; the message names the field and its range.
  const struct {
    const char* fields;  // everything after the level number
    const char* complaint;
  } cases[] = {
      {"0.4\t9\t1\t1\t1\t1\t41\t1\t1\t1\t0", "dot counts must be 0 to 40"},
      {"0.4\t9\t1\t1\t1\t1\t1\t2147483647\t1\t1\t0", "dot counts must be 0 to 40"},
      {"0.4\tnan\t1\t1\t1\t1\t1\t1\t1\t1\t0", "rotateDelay must be 0.1 to 600 seconds"},
      {"0.4\tinf\t1\t1\t1\t1\t1\t1\t1\t1\t0", "rotateDelay must be 0.1 to 600 seconds"},
      {"0.4\t0\t1\t1\t1\t1\t1\t1\t1\t1\t0", "rotateDelay must be 0.1 to 600 seconds"},
      {"0.4\t9\t1\t1\t1e30\t1\t1\t1\t1\t1\t0", "speed ratios must be 0 to 10"},
      {"-nan\t9\t1\t1\t1\t1\t1\t1\t1\t1\t0", "sizeRayonRation must be 0 to 1"},
      {"0.4\t9\t1\t1\t1\t1\t1\t1\t1\t1\t361", "AngleSet must be -360 to 360"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    capture.Clear();
    const std::string content = std::string(kLevelHeader) + "1\t" + c.fields + "\n";
    const auto table = ParseLevelTable(content, "levels.tsv", log);
    ASSERT_EQ(table.size(), 1u);
    // The whole row is given up, including the fields that were in range; nothing of it is mixed
    // into the computed record.
    EXPECT_EQ(*table[0], Level(1, nullptr));
    ASSERT_EQ(capture.errors().size(), 1u);
    EXPECT_EQ(capture.errors()[0],
              std::string("levels.tsv:2: ") + c.complaint + "; level 1 uses the computed record");
  }
}

TEST(Progress, ReadsAndWritesOfTheTwoLevelNumbers) {
  using ReadFn = int (*)(engine::KeyValueStore&);
  using WriteFn = void (*)(engine::KeyValueStore&, int);
  struct Key {
    const char* key;
    ReadFn read;
    WriteFn write;
  };
  // Both numbers keep the same contract, so one body runs for each pair of functions with a new
  // store.
  for (const Key k : {Key{keys::kLevelPlayed, progress::ReadLevelPlayed, progress::WriteLevelPlayed},
                      Key{keys::kLevel, progress::ReadLevel, progress::WriteLevel}}) {
    SCOPED_TRACE(k.key);
    engine::MemoryStore store;
    EXPECT_EQ(k.read(store), 1);  // absent: 1, and nothing is written
    EXPECT_FALSE(store.HasKey(k.key));
    store.SetInt(k.key, 0);
    EXPECT_EQ(k.read(store), 1);  // a stored 0 is replaced and flushed
    // Looks at the flushed values, not the current ones, to show that the repaired number was also
    // saved.
    EXPECT_EQ(store.flushed().at(k.key), engine::StoredValue{1});
    store.SetInt(k.key, -3);
    EXPECT_EQ(k.read(store), 1);  // a negative number builds no board that can be cleared: read as 1
    EXPECT_EQ(store.flushed().at(k.key), engine::StoredValue{1});
    store.SetInt(k.key, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(k.read(store), progress::kMaxLevelNumber);  // clamped, so the next level cannot overflow
    store.SetString(k.key, " 37");
    EXPECT_EQ(k.read(store), 37);  // a number kept as text by another tool is still the number
    // Writes clamp at both ends: anything below 1 becomes 1 and the largest int becomes the
    // maximum, while 1201 goes through unchanged.
    for (const auto& [x, stored] : {std::pair{-5, 1},
                                    {0, 1},
                                    {1, 1},
                                    {2, 2},
                                    {1201, 1201},
                                    {std::numeric_limits<int>::max(), progress::kMaxLevelNumber}}) {
      k.write(store, x);
      EXPECT_EQ(store.flushed().at(k.key), engine::StoredValue{stored}) << x;
    }
  }
}

// Fails in either of two ways, by returning false or by throwing. The call is counted before the
// throw, so failed attempts are included.
struct FailingAnalytics : engine::Analytics {
  bool throws = false;
  bool works = false;
  int calls = 0;
  bool LogEvent(std::string_view, std::string_view, double) override {
    ++calls;
    if (throws) throw std::runtime_error("offline");
    return works;
  }
};

// One line for each run of failures: the service says why itself, once.
TEST(DataManagerTest, AnalyticsErrorsEndInOneLogLineARun) {
  engine::Log log;
  engine::MemoryStore store;
  engine::LogCapture capture(log);
  FailingAnalytics analytics;
  {
    engine::World world(log, store);
    auto& data = world.CreateNode("Data").AddComponent<DataManager>();
    data.analytics = &analytics;
    EXPECT_EQ(DataManager::instance, &data);
    // Four calls give two log lines. The first returns false and is logged; the second throws but
    // belongs to the same run, so it adds nothing. The third succeeds and ends the run, which lets
    // the fourth failure log again.
    data.DataUpload("start3");
    analytics.throws = true;
    EXPECT_NO_THROW(data.DataUpload("fail3"));
    EXPECT_EQ(analytics.calls, 2);
    EXPECT_EQ(capture.errors(), std::vector<std::string>{"AnalyticsError"});
    analytics.throws = false;
    analytics.works = true;
    data.DataUpload("start3");
    analytics.works = false;
    data.DataUpload("fail3");
    EXPECT_EQ(analytics.calls, 4);
    EXPECT_EQ(capture.errors().size(), 2u);
  }
  EXPECT_EQ(DataManager::instance, nullptr);
}

}  // namespace
}  // namespace Vessik::Duovex
