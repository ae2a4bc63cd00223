// The store on a small or busy disk: foreign values cost only their key, the journal stays small, a locked or
// read-only file is reported once at the start, and the writer thread keeps failed changes and reports once.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/log.hpp"
#include "platform/sqlite/background_store.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "platform/sqlite/stored_column.hpp"
#include "support/file_size_limit.hpp"
#include "support/temp_dir.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;
using platform::BackgroundStore;
using platform::SqliteStore;
using support::FileSizeLimit;
using support::TempDir;

// A second connection to the progress file, as another process would have.
class OtherConnection {
 public:
  // No busy timeout is set here, so a statement that meets a lock returns at once with an error
  // code instead of waiting.
  explicit OtherConnection(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
  // Closing rolls back a transaction still open, so a test that stops early at an ASSERT does not
  // leave its lock behind.
  ~OtherConnection() { sqlite3_close(db_); }
  int Run(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

fs::path FileIn(const TempDir& dir) { return dir.path() / SqliteStore::kFileName; }

// Looks at the directory's own entries only, not at subdirectories, and matches a prefix so that a
// name with something added at the end is found too.
bool AnyFileStartsWith(const fs::path& dir, const std::string& prefix) {
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with(prefix)) return true;
  return false;
}

TEST(StoredColumn, EachKindDecodes) {
  using platform::sqlite::ColumnKind;
  using platform::sqlite::DecodeColumn;
  EXPECT_EQ(DecodeColumn(ColumnKind::Integer, 7, {}).value, engine::StoredValue{7});
  EXPECT_TRUE(DecodeColumn(ColumnKind::Integer, 7, {}).note.empty());
  // 1 << 40 is 1099511627776, far above the 32-bit maximum of 2147483647, so the value is clamped
  // to the nearest end of the range rather than cut to its low bits, which would give 0.
  EXPECT_EQ(DecodeColumn(ColumnKind::Integer, 1LL << 40, {}).value, engine::StoredValue{INT32_MAX});
  EXPECT_EQ(DecodeColumn(ColumnKind::Integer, -(1LL << 40), {}).value, engine::StoredValue{INT32_MIN});
  EXPECT_EQ(DecodeColumn(ColumnKind::Text, 0, "12").value, engine::StoredValue{std::string("12")});
  for (const ColumnKind kind : {ColumnKind::Real, ColumnKind::Blob, ColumnKind::Null}) {
    const auto decoded = DecodeColumn(kind, 0, {});
    // A kind the store cannot hold gives no value at all, and the note carries the reason. An
    // accepted integer, as above, has an empty note.
    EXPECT_FALSE(decoded.value);
    EXPECT_NE(decoded.note.find("left out"), std::string::npos);
  }
}

TEST(StoreHardening, AForeignValueCostsOnlyItsKey) {
  TempDir dir;
  engine::Log log;
  {
    // The block closes this store before the other connection writes, so the rows added below are
    // first met by the second Open.
    auto store = SqliteStore::Open(dir.path(), log);
    store->SetInt("LEVEL_PLAYED", 40);
    store->SetString("userlanguage", "German");
    ASSERT_TRUE(store->Flush());
  }
  {
    OtherConnection other(FileIn(dir));
    ASSERT_EQ(other.Run("PRAGMA ignore_check_constraints = 1; INSERT INTO entries VALUES('real', 1.5), "
                        "('blob', x'00ff'), ('huge', 99999999999), ('digits', '77')"),
              SQLITE_OK);
  }
  engine::LogCapture capture(log);
  auto store = SqliteStore::Open(dir.path(), log);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("LEVEL_PLAYED", 1), 40);
  EXPECT_EQ(store->GetString("userlanguage", ""), "German");
  EXPECT_FALSE(store->HasKey("real"));
  EXPECT_FALSE(store->HasKey("blob"));
  EXPECT_EQ(store->GetInt("huge", 0), INT32_MAX);
  // Text made of digits is converted when read as an int, and it costs no error line: the three
  // lines counted below belong to "blob", "huge" and "real".
  EXPECT_EQ(store->GetInt("digits", 0), 77);
  EXPECT_FALSE(AnyFileStartsWith(dir.path(), "progress.sqlite.corrupt")) << "the file is not corrupt";
  ASSERT_EQ(capture.errors().size(), 3u);  // one line per changed or dropped key
  // "blob" is expected first although "real" was inserted before it, so the order of these lines
  // is part of what is checked.
  EXPECT_NE(capture.errors()[0].find("\"blob\""), std::string::npos) << capture.errors()[0];
  // A write over the foreign value replaces it.
  store->SetInt("real", 3);
  ASSERT_TRUE(store->Flush());
  // A second store reads the value back, so the 3 must come from the file and not from the first
  // store's memory.
  EXPECT_EQ(SqliteStore::Open(dir.path(), log)->GetInt("real", 0), 3);
}

TEST(StoreHardening, TheJournalIsFoldedBackAfterEveryFlush) {
  TempDir dir;
  engine::Log log;
  auto store = SqliteStore::Open(dir.path(), log);
  // 400 flushes of at least 3000 bytes each come to about 1.2 MB. That stays below the automatic
  // checkpoint, so a journal that was not folded back after each flush would far exceed the 64 KB
  // limit below.
  for (int level = 1; level <= 400; ++level) {
    store->SetInt("LEVEL_PLAYED", level);
    // The letter moves on with each level, so no flush rewrites the padding with the value it
    // already has.
    store->SetString("padding", std::string(3000, static_cast<char>('a' + level % 26)));
    ASSERT_TRUE(store->Flush());
  }
  std::error_code ec;
  // The error code form does not throw if the journal file is absent, and the check below then
  // counts its size as 0.
  const auto wal = fs::file_size(dir.path() / "progress.sqlite-wal", ec);
  EXPECT_LE(ec ? 0 : wal, 64u * 1024u) << "the journal grew towards its 4 MB automatic checkpoint";
  EXPECT_LE(fs::file_size(FileIn(dir)), 64u * 1024u);
}

TEST(StoreHardening, ALockedFileIsReportedOnceAtTheStart) {
  TempDir dir;
  engine::Log log;
  // The temporary store creates the file and closes at the end of this statement, which leaves a
  // file for the other connection to lock.
  SqliteStore::Open(dir.path(), log);
  OtherConnection other(FileIn(dir));
  // IMMEDIATE takes the write lock now. A plain BEGIN would take none until its first statement,
  // and the open below would find the file free.
  ASSERT_EQ(other.Run("BEGIN IMMEDIATE"), SQLITE_OK);
  engine::LogCapture capture(log);
  auto store = SqliteStore::Open(dir.path(), log);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->accessAtOpen(), SqliteStore::Access::Locked);
  ASSERT_EQ(capture.errors().size(), 1u);
  EXPECT_NE(capture.errors()[0].find("locked by another process"), std::string::npos);
  // The store is destroyed before the other connection, so the lock is released here or the store
  // would close while it is still held.
  other.Run("COMMIT");
}

TEST(StoreHardening, AReadOnlyFileIsReportedAtTheStartAndOnlyThere) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  TempDir dir;
  engine::Log log;
  SqliteStore::Open(dir.path(), log);
  // This replaces the whole mode, so write permission goes while the directory stays writable.
  fs::permissions(FileIn(dir), fs::perms::owner_read);
  engine::LogCapture capture(log);
  {
    // The inner block makes the store close before the errors are counted, because the second
    // expected line comes from that close.
    BackgroundStore store(SqliteStore::Open(dir.path(), log), log);
    EXPECT_TRUE(store.failing());
    // Four rounds fail, for levels 2 to 5, and none may add a line of its own.
    for (int level = 2; level < 6; ++level) {
      store.SetInt("LEVEL_PLAYED", level);
      EXPECT_FALSE(store.Flush());
      EXPECT_FALSE(store.WaitUntilWritten());
    }
  }
  ASSERT_EQ(capture.errors().size(), 2u);  // at the start, and what could not be saved at the end
  EXPECT_NE(capture.errors()[0].find("read-only"), std::string::npos);
}

// The writer on its own thread, and within each flush where there are no threads (a browser page): the same
// writes, reports and retries, and the after-write call once the changes are in the file.
class BackgroundStoreWriters : public ::testing::TestWithParam<BackgroundStore::Writer> {
 protected:
  bool onCaller() const { return GetParam() == BackgroundStore::Writer::Caller; }
};

INSTANTIATE_TEST_SUITE_P(Writers, BackgroundStoreWriters,
                         ::testing::Values(BackgroundStore::Writer::Thread, BackgroundStore::Writer::Caller),
                         [](const auto& info) {
                           return info.param == BackgroundStore::Writer::Thread ? "OwnThread" : "Caller";
                         });

TEST_P(BackgroundStoreWriters, FlushesLandInTheFile) {
  TempDir dir;
  engine::Log log;
  engine::LogCapture capture(log);
  int afterWrites = 0;
  {
    // The callback holds a reference to afterWrites, which is declared before the store because
    // the close can still call it.
    BackgroundStore store(SqliteStore::Open(dir.path(), log), log, GetParam(), [&] { ++afterWrites; });
    for (int level = 1; level <= 50; ++level) {
      store.SetInt("LEVEL_PLAYED", level);
      EXPECT_TRUE(store.Flush());
      EXPECT_EQ(store.GetInt("LEVEL_PLAYED", 0), level);  // reads answer from memory at once
      // Only the Caller writer has finished its write when Flush returns, so the file and the
      // exact count can be checked at each level only there.
      if (onCaller()) {
        EXPECT_EQ(SqliteStore::Open(dir.path(), log)->GetInt("LEVEL_PLAYED", 0), level)
            << "written in the flush";
        EXPECT_EQ(afterWrites, level);
      }
    }
    store.SetString("userlanguage", "French");
    store.DeleteKey("nothing");
    EXPECT_TRUE(store.WaitUntilWritten());
    EXPECT_EQ(SqliteStore::Open(dir.path(), log)->GetInt("LEVEL_PLAYED", 0), 50);
    store.SetInt("LEVEL", 9);  // not flushed: the close writes it
  }
  auto reopened = SqliteStore::Open(dir.path(), log);
  EXPECT_EQ(reopened->GetString("userlanguage", ""), "French");
  EXPECT_EQ(reopened->GetInt("LEVEL", 0), 9);
  EXPECT_TRUE(capture.errors().empty());
  EXPECT_GE(afterWrites, 1) << "the close's write at least";
}

TEST_P(BackgroundStoreWriters, AFullDiskIsReportedOnceAndTheChangesLandLater) {
  TempDir dir;
  engine::Log log;
  engine::LogCapture capture(log);
  int afterWrites = 0;
  BackgroundStore store(SqliteStore::Open(dir.path(), log), log, GetParam(), [&] { ++afterWrites; });
  store.SetInt("LEVEL_PLAYED", 2);
  store.Flush();
  ASSERT_TRUE(store.WaitUntilWritten());
  // Reports still pending are delivered before the count is taken, so that a late call for level 2
  // is not mistaken for a write on the full disk.
  store.DeliverReports();
  const int writtenBefore = afterWrites;
  {
    FileSizeLimit full(64 * 1024);
    for (int level = 3; level <= 6; ++level) {
      store.SetInt("LEVEL_PLAYED", level);
      // Each string is 256 KB, four times the file size limit, so no flush in this loop can fit.
      store.SetString("big", std::string(256 * 1024, static_cast<char>('a' + level)));
      store.Flush();
      EXPECT_FALSE(store.WaitUntilWritten());
    }
    EXPECT_TRUE(store.failing());
    EXPECT_FALSE(store.Flush());  // still failing, and it hands the kept changes over for another try:
    EXPECT_FALSE(store.WaitUntilWritten());  // that try must end while the disk is still full
  }
  EXPECT_EQ(afterWrites, writtenBefore) << "nothing reached the file";
  ASSERT_EQ(capture.errors().size(), 1u) << "one line, not one per level";
  EXPECT_NE(capture.errors()[0].find("tried again"), std::string::npos) << capture.errors()[0];
  // The small level value was set together with the oversized string. Reading the old 2 shows that
  // neither part of a failed flush landed.
  EXPECT_EQ(SqliteStore::Open(dir.path(), log)->GetInt("LEVEL_PLAYED", 0), 2);

  store.DeleteKey("big");  // room again: the next flush writes what was kept, and the deletion
  store.Flush();
  EXPECT_TRUE(store.WaitUntilWritten());
  EXPECT_FALSE(store.failing());
  // Of the kept levels 3 to 6 the last one wins.
  EXPECT_EQ(SqliteStore::Open(dir.path(), log)->GetInt("LEVEL_PLAYED", 0), 6);
  EXPECT_TRUE(capture.Contains("Saved progress " + FileIn(dir).string() + ": saving works again"));
  EXPECT_GT(afterWrites, writtenBefore);
}

TEST(BackgroundStoreTest, ALockedFileTakesTheFlushWhenItIsReleased) {
  TempDir dir;
  engine::Log log;
  // The store is opened before the lock is taken, so the lock is met by the writer and not by the
  // open.
  BackgroundStore store(SqliteStore::Open(dir.path(), log), log);
  OtherConnection other(FileIn(dir));
  ASSERT_EQ(other.Run("BEGIN IMMEDIATE"), SQLITE_OK);
  store.SetInt("LEVEL_PLAYED", 12);
  EXPECT_TRUE(store.Flush());  // returns at once, the writer waits for the lock
  // A reader can still open the file under the write lock, and it gets the default 0 because the
  // 12 is not written yet.
  EXPECT_EQ(SqliteStore::Open(dir.path(), log)->GetInt("LEVEL_PLAYED", 0), 0);
  // The commit must come before the wait: this same thread holds the lock that the writer needs.
  ASSERT_EQ(other.Run("COMMIT"), SQLITE_OK);
  EXPECT_TRUE(store.WaitUntilWritten());
  EXPECT_EQ(SqliteStore::Open(dir.path(), log)->GetInt("LEVEL_PLAYED", 0), 12);
}

}  // namespace
}  // namespace platform
