// What the store does with bad files, unusable folders and failed writes.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "support/file_size_limit.hpp"
#include "support/temp_dir.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;
using platform::SqliteStore;
using support::FileSizeLimit;
using support::ReadFileBytes;
using support::TempDir;
using support::WriteFileBytes;

// Runs a whole SQL script over a connection of its own, outside the store. The connection is
// closed before the result is asserted, so a failing script leaves no open handle on the file. A
// failed ASSERT ends just this helper, not the test that called it.
void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  // sqlite3_exec leaves the pointer null on success, and a std::string must not be built from
  // null. The text is copied because sqlite3_free releases it before the final check.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(code, SQLITE_OK) << message;
}

// Directory iteration has no defined order, so the result is sorted to make it repeatable. rfind
// with position 0 can match only at the start of the name, which makes it a prefix test.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

// The length check comes first because the subtraction is unsigned: a text of 3 characters against
// "-wal" would give 3 - 4, a huge position at which compare throws.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The files moved aside, without the journals that go with them.
std::vector<fs::path> KeptFiles(const fs::path& dir) {
  std::vector<fs::path> kept;
  for (const auto& file : FilesStartingWith(dir, "progress.sqlite.corrupt-"))
    if (!EndsWith(file.string(), "-wal") && !EndsWith(file.string(), "-shm")) kept.push_back(file);
  return kept;
}

// 200 values of 200 characters are 40000 bytes before keys and overhead. The spoilers count on
// that size: one needs more than 8192 bytes, another overwrites bytes just past offset 4096.
constexpr int kLargeStoreEntries = 200;

// The value follows from the index alone, so a test can rebuild it from a recovered key: 27 % 26
// is 1, so "key27" holds 200 times 'b'.
std::string LargeStoreValue(int i) { return std::string(200, static_cast<char>('a' + i % 26)); }

// A real progress file with enough entries to span several pages.
void WriteLargeStore(const fs::path& dir) {
  // Both locals end with this function, the store before the log, so no store object is open when
  // a spoiler edits the file's bytes.
  engine::Log log;
  auto store = SqliteStore::Open(dir, log);
  ASSERT_NE(store, nullptr);
  for (int i = 0; i < kLargeStoreEntries; ++i)
    store->SetString("key" + std::to_string(i), LargeStoreValue(i));
  ASSERT_TRUE(store->Flush());
}

// One way to ruin a store. The spoiler gets an empty folder and must leave a progress.sqlite in
// it. A minimum of 0 promises nothing about recovery, yet entries that do come back are still
// checked against the values written.
struct CorruptCase {
  const char* name;
  std::function<void(const fs::path& dir)> spoil;
  std::size_t recovered = 0;  // entries of the large store recovered at least
};

class CorruptFileTest : public ::testing::TestWithParam<CorruptCase> {};

// Follows one bad file through its whole course: opened, moved aside unchanged, replaced by a
// fresh file with the recovered entries, then written and opened again without complaint.
TEST_P(CorruptFileTest, IsKeptBesideAndTheStoreStartsFresh) {
  TempDir dir;
  const fs::path file = dir.path() / "progress.sqlite";
  GetParam().spoil(dir.path());
  ASSERT_TRUE(fs::exists(file));
  // Read before Open, which moves the file away; the copy kept aside is compared with these bytes.
  const std::string original = ReadFileBytes(file);

  engine::Log log;
  engine::LogCapture capture(log);
  auto store = SqliteStore::Open(dir.path(), log);
  ASSERT_NE(store, nullptr);
  // What could still be read is kept, and only what the file held.
  const auto entries = store->Entries();
  EXPECT_GE(entries.size(), GetParam().recovered);
  for (const auto& entry : entries) {
    // Drops the "key" prefix, so "key17" gives 17. An entry from elsewhere, without a number at
    // that place, makes stoi throw and so fails the test.
    const int i = std::stoi(entry.key.substr(3));
    EXPECT_EQ(entry.value, engine::StoredValue(LargeStoreValue(i))) << entry.key;
  }
  ASSERT_EQ(capture.errors().size(), 1u);
  EXPECT_NE(capture.errors().front().find("corrupt"), std::string::npos) << capture.errors().front();
  // Compares two truths: the message speaks of recovery exactly when at least one entry came back.
  EXPECT_EQ(capture.errors().front().find("recovered") != std::string::npos, !entries.empty())
      << capture.errors().front();

  const auto aside = KeptFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(ReadFileBytes(aside.front()) == original) << "the kept file differs from the original";
  EXPECT_NE(capture.errors().front().find(aside.front().string()), std::string::npos);

  // The fresh file works, holds what was recovered, and is not mistaken for a corrupt one.
  store->SetInt("LEVEL", 3);
  ASSERT_TRUE(store->Flush());
  // The first store is closed and the captured errors are cleared, so what follows is read from
  // the file and a new complaint cannot hide behind the old one.
  store.reset();
  capture.Clear();
  auto reopened = SqliteStore::Open(dir.path(), log);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetInt("LEVEL", 1), 3);
  // The extra entry is LEVEL, which no recovered key can equal since those start with "key". With
  // 200 recovered entries the count must be 201.
  EXPECT_EQ(reopened->Entries().size(), entries.size() + 1);
  EXPECT_TRUE(capture.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, CorruptFileTest,
    ::testing::Values(
        CorruptCase{"GarbageBytes",
                    [](const fs::path& dir) {
                      WriteFileBytes(dir / "progress.sqlite", std::string(3000, '\x5a') + "not a database");
                    }},
        CorruptCase{"TruncatedDatabase",
                    [](const fs::path& dir) {
                      WriteLargeStore(dir);
                      const fs::path file = dir / "progress.sqlite";
                      ASSERT_GT(fs::file_size(file), 8192u);
                      // The front half survives with the database header, so the file still looks
                      // like SQLite but lacks pages its header and tree count on.
                      fs::resize_file(file, fs::file_size(file) / 2);
                    }},
        CorruptCase{"DamagedPage",
                    [](const fs::path& dir) {
                      WriteLargeStore(dir);
                      const fs::path file = dir / "progress.sqlite";
                      std::string bytes = ReadFileBytes(file);
                      // Overwrites bytes 4104 to 4295. With pages of 4096 bytes that lies in the
                      // second page, past the first 8 bytes of its header, while the first page
                      // stays intact.
                      for (std::size_t i = 4096 + 8; i < 4096 + 200; ++i) bytes[i] = '\xff';
                      WriteFileBytes(file, bytes);
                    }},
        CorruptCase{"ForeignSchema",
                    [](const fs::path& dir) {
                      // A well-formed database with no damage at all: it has to be refused for its
                      // tables, and its row must not turn up as an entry.
                      RunSql(dir / "progress.sqlite",
                             "CREATE TABLE users(name TEXT); INSERT INTO users VALUES('someone')");
                    }},
        CorruptCase{"OurTableNameWithAnotherShape",
                    [](const fs::path& dir) {
                      // The table name alone would match, so this case fails if the store looks no
                      // further than the name.
                      RunSql(
                          dir / "progress.sqlite",
                          "CREATE TABLE entries(key TEXT PRIMARY KEY, value TEXT); PRAGMA user_version = 1");
                    }},
        CorruptCase{"OurTableWithATriggerAdded",
                    [](const fs::path& dir) {
                      // The data is undamaged, so all 200 entries must be recovered. Used as it
                      // is, the file would lose its entries at the next insert, when the trigger
                      // empties the table.
                      WriteLargeStore(dir);
                      RunSql(dir / "progress.sqlite",
                             "CREATE TRIGGER t AFTER INSERT ON entries BEGIN DELETE FROM entries; END");
                    },
                    kLargeStoreEntries}),
    [](const auto& info) { return std::string(info.param.name); });

// SQLite finds a write-ahead journal by the database's name plus "-wal". Left behind, the old
// journal would lie beside the fresh file under the name that file uses.
TEST(StoreRecoveryTest, JournalOfACorruptFileMovesWithIt) {
  TempDir dir;
  // More than a page: for a shorter file SQLite itself drops the journal as belonging to an empty database.
  const std::string garbage(5000, '\x7f');
  WriteFileBytes(dir.path() / "progress.sqlite", garbage);
  WriteFileBytes(dir.path() / "progress.sqlite-wal", "old journal");
  engine::Log log;
  ASSERT_NE(SqliteStore::Open(dir.path(), log), nullptr);

  const auto aside = KeptFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(ReadFileBytes(aside[0]) == garbage);
  EXPECT_EQ(ReadFileBytes(aside[0].string() + "-wal"), "old journal");
  EXPECT_NE(ReadFileBytes(dir.path() / "progress.sqlite-wal"), "old journal");
}

// Three opens follow each other quickly, so a name that repeats would overwrite an earlier kept
// file and shorten the list. Contents are sorted before comparing, as the order of the names is
// not part of the test.
TEST(StoreRecoveryTest, EachCorruptFileGetsItsOwnName) {
  TempDir dir;
  engine::Log log;
  for (const char* bytes : {"first garbage", "second garbage", "third garbage"}) {
    WriteFileBytes(dir.path() / "progress.sqlite", bytes);
    ASSERT_NE(SqliteStore::Open(dir.path(), log), nullptr);
  }
  std::vector<std::string> kept;
  for (const auto& file : KeptFiles(dir.path())) kept.push_back(ReadFileBytes(file));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first garbage", "second garbage", "third garbage"}));
}

TEST(StoreRecoveryTest, EmptyFileIsANewStoreNotACorruptOne) {
  TempDir dir;
  WriteFileBytes(dir.path() / "progress.sqlite", "");
  engine::Log log;
  engine::LogCapture capture(log);
  ASSERT_NE(SqliteStore::Open(dir.path(), log), nullptr);
  EXPECT_TRUE(capture.errors().empty());
  EXPECT_TRUE(FilesStartingWith(dir.path(), "progress.sqlite.corrupt-").empty());
}

// The function prepares the obstacle below the temporary root. The folder it returns may be the
// root itself or a path that cannot exist.
struct UnusableCase {
  const char* name;
  std::function<fs::path(const fs::path& tmp)> makeDataDir;  // returns the data folder to open
};

class UnusableFolderTest : public ::testing::TestWithParam<UnusableCase> {};

// Open reports the failure by returning null, and OpenOrInMemory turns the same failure into a
// working MemoryStore. Its Flush returns true though nothing reaches the disk, so callers need no
// special handling.
TEST_P(UnusableFolderTest, FallsBackToMemoryWithOneErrorAndTouchesNothing) {
  TempDir tmp;
  const fs::path dataDir = GetParam().makeDataDir(tmp.path());
  engine::Log log;
  engine::LogCapture capture(log);

  EXPECT_EQ(SqliteStore::Open(dataDir, log), nullptr);
  ASSERT_EQ(capture.errors().size(), 1u);
  EXPECT_NE(capture.errors().front().find(dataDir.string()), std::string::npos) << capture.errors().front();

  capture.Clear();
  auto store = SqliteStore::OpenOrInMemory(dataDir, log);
  // A dynamic_cast of a pointer yields null for another type, so this proves which store was
  // chosen.
  ASSERT_NE(dynamic_cast<engine::MemoryStore*>(store.get()), nullptr);
  ASSERT_EQ(capture.errors().size(), 1u);
  EXPECT_NE(capture.errors().front().find("memory"), std::string::npos) << capture.errors().front();
  store->SetInt("LEVEL", 4);
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(store->GetInt("LEVEL", 1), 4);
  EXPECT_TRUE(FilesStartingWith(tmp.path(), "progress.sqlite.corrupt-").empty());
}

INSTANTIATE_TEST_SUITE_P(Folders, UnusableFolderTest,
                         ::testing::Values(UnusableCase{"ParentIsAFile",
                                                        [](const fs::path& tmp) {
                                                          WriteFileBytes(tmp / "plain-file", "x");
                                                          return tmp / "plain-file" / "duovex";
                                                        }},
                                           UnusableCase{"StoreNameIsAFolder",
                                                        [](const fs::path& tmp) {
                                                          // The inner folder makes the obstacle non-empty, so
                                                          // a plain remove could not clear it away. It must
                                                          // not be moved aside as a corrupt file either.
                                                          fs::create_directories(tmp / "progress.sqlite" /
                                                                                 "inside");
                                                          return tmp;
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoreFlushFailureTest, FullDiskKeepsChangesPendingAndALaterFlushWritesThem) {
  TempDir dir;
  engine::Log log;
  engine::LogCapture capture(log);
  auto store = SqliteStore::Open(dir.path(), log);
  ASSERT_NE(store, nullptr);
  store->SetInt("LEVEL", 2);
  ASSERT_TRUE(store->Flush());

  store->SetInt("LEVEL", 5);
  // 4 << 20 is 4194304 bytes, four times the limit of 1 << 20 set below, so this flush cannot fit.
  store->SetString("big", std::string(4 << 20, 'x'));
  // Deleting a key that was never stored adds no pending change, which is why the count below is
  // 2: LEVEL and big.
  store->DeleteKey("nothing");
  {
    FileSizeLimit limit(1 << 20);
    EXPECT_FALSE(store->Flush());
    // The second attempt shows that a failed flush neither drops the changes nor blocks a retry.
    EXPECT_FALSE(store->Flush());
  }
  EXPECT_EQ(capture.errors().size(), 2u);  // one line per failed flush
  EXPECT_EQ(store->pendingCount(), 2u);
  EXPECT_EQ(store->GetInt("LEVEL", 1), 5);
  {
    engine::Log otherLog;
    EXPECT_EQ(SqliteStore::Open(dir.path(), otherLog)->GetInt("LEVEL", 1), 2);  // nothing half-written
  }

  // The limit ended with its block. The same pending changes are written now without being set
  // again.
  ASSERT_TRUE(store->Flush());
  auto reopened = SqliteStore::Open(dir.path(), log);
  EXPECT_EQ(reopened->GetInt("LEVEL", 1), 5);
  EXPECT_EQ(reopened->GetString("big", "").size(), std::size_t{4 << 20});
  EXPECT_EQ(capture.errors().size(), 2u);
}

TEST(StoreFlushFailureTest, ReadOnlyFileOpensAndFlushFailsWithChangesKept) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  TempDir dir;
  engine::Log log;
  engine::LogCapture capture(log);
  {
    auto store = SqliteStore::Open(dir.path(), log);
    store->SetInt("LEVEL", 2);
    ASSERT_TRUE(store->Flush());
  }
  const fs::path file = dir.path() / "progress.sqlite";
  // Set after the writer above is closed. Just the file loses its write permission; the folder
  // keeps its own.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto store = SqliteStore::Open(dir.path(), log);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("LEVEL", 1), 2);
  EXPECT_EQ(capture.errors().size(), 1u);  // found at the start, not only at the first save
  EXPECT_EQ(store->accessAtOpen(), SqliteStore::Access::ReadOnly);
  store->SetInt("LEVEL", 3);
  EXPECT_FALSE(store->Flush());
  // One line from opening and one from the failed flush.
  EXPECT_EQ(capture.errors().size(), 2u);
  EXPECT_EQ(store->pendingCount(), 1u);
  EXPECT_EQ(store->GetInt("LEVEL", 1), 3);
}

}  // namespace
}  // namespace platform
