// Progress that a damaged byte, a folder that takes no writes or a full disk cannot take: a damaged table
// definition or rows out of key order are found, moved aside and what they held is kept; a file that cannot
// be written is still read, and nothing is left behind in its folder.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "support/file_size_limit.hpp"
#include "support/read_only_folder.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using platform::SqliteStore;
using support::FileSizeLimit;
using support::InReadOnlyFolder;
using support::ReadFileBytes;
using support::TempDir;
using support::WriteFileBytes;

bool IsLevel(std::string_view key) { return key == "LEVEL"; }

void WriteProgress(const fs::path& dir, int level) {
  engine::Log log;
  auto store = SqliteStore::Open(dir, log);
  ASSERT_NE(store, nullptr);
  store->SetInt("LEVEL", level);
  store->SetInt("missionNum0", 12);
  store->SetInt("missionNum1", 13);
  ASSERT_TRUE(store->Flush());
}

// Replaces the first `from` in the file's bytes by `to` (of the same length).
void ReplaceBytes(const fs::path& file, const std::string& from, const std::string& to) {
  std::string bytes = ReadFileBytes(file);
  const std::size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  bytes.replace(at, from.size(), to);
  WriteFileBytes(file, bytes);
}

std::set<std::string> FileNames(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

int RowsWithKey(const fs::path& file, const char* key) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM entries WHERE key = ?1", -1, &count, nullptr);
  sqlite3_bind_text(count, 1, key, -1, SQLITE_STATIC);
  const int rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
  sqlite3_finalize(count);
  sqlite3_close(db);
  return rows;
}

struct DamageCase {
  const char* name;
  const char* from;  // bytes of the stored file, replaced by `to`
  const char* to;
};

class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

// A damaged letter in the table's definition ("typeof" read as an unknown function), and two keys' bytes
// swapped so that the rows are out of key order (the quick check passes it, the full one does not).
TEST_P(DamagedFile, IsMovedAsideWithItsProgressKeptAndEveryKeyWrittenOnce) {
  TempDir dir;
  WriteProgress(dir.path(), 41);
  const fs::path file = dir.path() / SqliteStore::kFileName;
  ReplaceBytes(file, GetParam().from, GetParam().to);

  engine::Log log;
  engine::LogCapture capture(log);
  auto store = SqliteStore::Open(dir.path(), log, &IsLevel);
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(capture.errors().size(), 1u);
  EXPECT_NE(capture.errors().front().find("corrupt"), std::string::npos) << capture.errors().front();
  EXPECT_NE(capture.errors().front().find("3 entries recovered"), std::string::npos)
      << capture.errors().front();
  EXPECT_EQ(store->GetInt("LEVEL", 1), 41);

  store->SetInt("LEVEL", 42);
  ASSERT_TRUE(store->Flush());
  store.reset();
  capture.Clear();
  auto reopened = SqliteStore::Open(dir.path(), log);
  ASSERT_NE(reopened, nullptr);
  EXPECT_TRUE(capture.errors().empty()) << capture.errors().front();
  EXPECT_EQ(reopened->GetInt("LEVEL", 1), 42);
  EXPECT_EQ(RowsWithKey(file, "LEVEL"), 1);
}

INSTANTIATE_TEST_SUITE_P(Bytes, DamagedFile,
                         ::testing::Values(DamageCase{"TableDefinition", "(typeof(value)", "(tepeof(value)"},
                                           DamageCase{"KeyOrder", "missionNum0", "missionNum2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedFile, TwoRowsOfACounterThatOnlyGrowsKeepTheLarger) {
  TempDir dir;
  {
    engine::Log log;
    auto store = SqliteStore::Open(dir.path(), log);
    store->SetInt("LEVEL", 41);
    store->SetInt("LEVEM", 99);
    ASSERT_TRUE(store->Flush());
  }
  // The second key's name becomes the first's: two rows of "LEVEL", out of order.
  ReplaceBytes(dir.path() / SqliteStore::kFileName, "LEVEM", "LEVEL");
  engine::Log log;
  auto store = SqliteStore::Open(dir.path(), log, &IsLevel);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("LEVEL", 1), 99);
}

// What the child process reports of a store opened in a folder it cannot write.
std::string ReadOnlyOutcome(const fs::path& dir, int expectedLevel) {
  const std::set<std::string> before = FileNames(dir);
  engine::Log log;
  engine::LogCapture capture(log);
  auto store = SqliteStore::Open(dir, log);
  if (store == nullptr) return "no store: " + (capture.errors().empty() ? "" : capture.errors().front());
  std::string outcome;
  if (store->GetInt("LEVEL", 1) != expectedLevel)
    outcome += "LEVEL " + std::to_string(store->GetInt("LEVEL", 1));
  if (store->accessAtOpen() != SqliteStore::Access::ReadOnly) outcome += " not reported read-only;";
  if (capture.errors().size() != 1u)
    outcome += " " + std::to_string(capture.errors().size()) + " error lines;";
  store->SetInt("LEVEL", expectedLevel + 1);
  if (store->Flush()) outcome += " a flush passed;";
  if (store->GetInt("LEVEL", 1) != expectedLevel + 1) outcome += " the change is not kept;";
  engine::Log quiet;
  const auto entries = SqliteStore::ReadEntries(dir, quiet);
  if (!entries || entries->empty()) outcome += " ReadEntries failed;";
  store.reset();
  if (FileNames(dir) != before) outcome += " the folder changed;";
  return outcome;
}

TEST(UnwritableFolder, AReadOnlyFolderGivesItsProgressAndKeepsChangesInMemory) {
  TempDir dir;
  WriteProgress(dir.path(), 8);
  const std::string outcome = InReadOnlyFolder(dir.path(), [&] { return ReadOnlyOutcome(dir.path(), 8); });
  if (outcome.starts_with(support::kNoReadOnlyFolder)) GTEST_SKIP() << outcome;
  EXPECT_EQ(outcome, "");
}

TEST(UnwritableFolder, AReadOnlyFolderWithTheJournalOfACrashGivesItsLastCommit) {
  TempDir dir;
  WriteProgress(dir.path(), 8);
  const fs::path file = dir.path() / SqliteStore::kFileName;
  {
    // A commit that stays in the journal, as a crash leaves it: the connection is never closed.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 0; UPDATE entries SET value = 9 WHERE key = 'LEVEL'",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
    const std::string wal = ReadFileBytes(file.string() + "-wal");
    sqlite3_close(db);
    WriteFileBytes(file.string() + "-wal", wal);
    fs::remove(file.string() + "-shm");
  }
  const std::string outcome = InReadOnlyFolder(dir.path(), [&] { return ReadOnlyOutcome(dir.path(), 9); });
  if (outcome.starts_with(support::kNoReadOnlyFolder)) GTEST_SKIP() << outcome;
  EXPECT_EQ(outcome, "");
}

TEST(UnwritableFolder, AFullDiskGivesItsProgressLeavesNothingBehindAndSavesOnceThereIsRoom) {
  TempDir dir;
  WriteProgress(dir.path(), 11);
  const std::set<std::string> before = FileNames(dir.path());
  engine::Log log;
  engine::LogCapture capture(log);
  std::unique_ptr<SqliteStore> store;
  {
    FileSizeLimit full(4096);  // no file may grow past a page: the shared memory cannot be set up
    store = SqliteStore::Open(dir.path(), log);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("LEVEL", 1), 11);
    EXPECT_EQ(capture.errors().size(), 1u);
    store->SetInt("LEVEL", 12);
    EXPECT_FALSE(store->Flush());
    // Nothing cut short stays for the next program that opens the file.
    EXPECT_EQ(FileNames(dir.path()), before);
  }
  ASSERT_TRUE(store->Flush());
  store.reset();
  capture.Clear();
  EXPECT_EQ(SqliteStore::Open(dir.path(), log)->GetInt("LEVEL", 1), 12);
  EXPECT_TRUE(capture.errors().empty());
}

TEST(GrowOnlyKeys, AWriterThatKnewLessNeverLowersACounter) {
  TempDir dir;
  engine::Log log;
  auto first = SqliteStore::Open(dir.path(), log, &IsLevel);
  auto second = SqliteStore::Open(dir.path(), log, &IsLevel);  // opened while the first still had level 1
  first->SetInt("LEVEL", 2001);
  first->SetInt("LEVEL_PLAYED", 2001);
  ASSERT_TRUE(first->Flush());
  second->SetInt("LEVEL", 2);
  second->SetInt("LEVEL_PLAYED", 2);
  ASSERT_TRUE(second->Flush());
  auto reopened = SqliteStore::Open(dir.path(), log);
  EXPECT_EQ(reopened->GetInt("LEVEL", 1), 2001);
  EXPECT_EQ(reopened->GetInt("LEVEL_PLAYED", 1), 2);  // not a counter that only grows

  // In memory too, and a text under the key is replaced as any write replaces it.
  second->SetInt("LEVEL", 5);
  second->SetInt("LEVEL", 3);
  EXPECT_EQ(second->GetInt("LEVEL", 1), 5);
  second->SetString("LEVEL", "text");
  second->SetInt("LEVEL", 4);
  EXPECT_EQ(second->GetInt("LEVEL", 1), 4);
}

}  // namespace
