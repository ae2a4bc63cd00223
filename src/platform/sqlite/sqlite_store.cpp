#include "platform/sqlite/sqlite_store.hpp"

#include <sqlite3.h>

#include <initializer_list>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "engine/services/stored_value.hpp"
#include "platform/sqlite/move_aside.hpp"
#include "platform/sqlite/sqlite_handles.hpp"
#include "platform/sqlite/store_file.hpp"
#include "platform/sqlite/store_salvage.hpp"

namespace platform {
namespace {

constexpr std::string_view kUpsertSql =
    "INSERT INTO entries(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// A counter that only grows keeps the file's integer when that is the larger: another writer may have been
// further.
constexpr std::string_view kUpsertGrowingSql =
    "INSERT INTO entries(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = CASE WHEN "
    "typeof(value) = 'integer' AND typeof(excluded.value) = 'integer' AND value > excluded.value THEN value "
    "ELSE excluded.value END";
constexpr std::string_view kDeleteSql = "DELETE FROM entries WHERE key = ?1";

int BindValue(sqlite3_stmt* statement, int index, const engine::StoredValue& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value))
    return sqlite3_bind_int(statement, index, *number);
  return sqlite::BindText(statement, index, std::get<std::string>(value));
}

// Leaves the statements reset, their parameters cleared, whichever way a write ends: none is still running
// when the transaction is rolled back or the connection closes.
class ResetOnExit {
 public:
  explicit ResetOnExit(std::initializer_list<sqlite3_stmt*> statements) : statements_(statements) {}
  ~ResetOnExit() {
    for (sqlite3_stmt* statement : statements_) {
      sqlite3_reset(statement);
      sqlite3_clear_bindings(statement);
    }
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  std::vector<sqlite3_stmt*> statements_;
};

struct WriteStatements {
  sqlite3_stmt* upsert;
  sqlite3_stmt* upsertGrowing;
  sqlite3_stmt* erase;
};

// Writes every change inside the open transaction with the prepared statements and commits it.
template <typename Changes>
std::optional<std::string> WriteChangesAndCommit(sqlite3* db, const Changes& changes, WriteStatements with,
                                                 const engine::GrowOnlyKeys& growOnly) {
  const ResetOnExit reset({with.upsert, with.upsertGrowing, with.erase});
  for (const auto& [key, change] : changes) {
    sqlite3_stmt* statement = with.erase;
    if (change) {
      const bool growing = std::holds_alternative<std::int32_t>(*change) && growOnly && growOnly(key);
      statement = growing ? with.upsertGrowing : with.upsert;
    }
    sqlite3_reset(statement);
    if (sqlite::BindText(statement, 1, key) != SQLITE_OK ||
        (change && BindValue(statement, 2, *change) != SQLITE_OK))
      return "bind: " + sqlite::LastError(db);
    if (sqlite3_step(statement) != SQLITE_DONE)
      return std::string(change ? "write: " : "delete: ") + sqlite::LastError(db);
  }
  if (sqlite::Exec(db, "COMMIT") != SQLITE_OK) return "commit: " + sqlite::LastError(db);
  return std::nullopt;
}

std::string LogPrefix(const std::filesystem::path& path) { return "Saved progress " + path.string() + ": "; }

// The journal is folded back into the file once it holds this many pages (64 KiB of them at most). Each
// commit is durable in the journal already; folding after every flush would double a flush's disk syncs.
constexpr int kFoldAtJournalPages = 16;

// Called by SQLite after each commit with the journal's length in pages. Taking this hook replaces SQLite's
// own automatic checkpoint, which TryFlush's fold does instead.
int RememberJournalPages(void* journalPages, sqlite3*, const char*, int pages) {
  *static_cast<int*>(journalPages) = pages;
  return SQLITE_OK;
}

}  // namespace

void SqliteStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteStore::StatementCloser::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteStore::SqliteStore(std::unique_ptr<sqlite3, DatabaseCloser> db, Values values,
                         std::filesystem::path file, engine::Log& log, engine::GrowOnlyKeys growOnly)
    : values_(std::move(values)),
      file_(std::move(file)),
      log_(log),
      growOnly_(std::move(growOnly)),
      busyWaitMs_(sqlite::kBusyTimeoutMs) {
  Attach(std::move(db));
}

void SqliteStore::Attach(std::unique_ptr<sqlite3, DatabaseCloser> db) {
  upsert_.reset();
  upsertGrowing_.reset();
  erase_.reset();
  db_ = std::move(db);
  journalPages_ = 0;
  if (!db_) return;
  sqlite3_wal_hook(db_.get(), &RememberJournalPages, &journalPages_);
  sqlite3_busy_timeout(db_.get(), busyWaitMs_);
}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& dataDir, engine::Log& log,
                                               engine::GrowOnlyKeys growOnly) {
  return OpenOrExplain(dataDir, log, std::move(growOnly), "");
}

std::unique_ptr<SqliteStore> SqliteStore::OpenOrExplain(const std::filesystem::path& dataDir,
                                                        engine::Log& log, engine::GrowOnlyKeys growOnly,
                                                        std::string_view fallbackNote) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    log.WriteError(LogPrefix(dataDir) + "cannot create the folder: " + ec.message() +
                   std::string(fallbackNote));
    return nullptr;
  }
  const std::filesystem::path file = dataDir / kFileName;
  sqlite::OpenedFile opened = sqlite::OpenStoreFile(file);
  sqlite::EntryMap salvaged;
  std::string corruptLine;

  if (opened.state == sqlite::FileState::Corrupt) {
    opened.db.reset();  // close before renaming, so no handle or lock follows the old file
    salvaged = sqlite::SalvageEntries(file, growOnly);
    std::string moveError;
    const auto aside = sqlite::MoveAside(file, moveError);
    if (!aside) {
      log.WriteError(LogPrefix(file) + "corrupt (" + opened.problem +
                     ") and could not be moved aside: " + moveError + std::string(fallbackNote));
      return nullptr;
    }
    const std::string problem = opened.problem;
    opened = sqlite::OpenStoreFile(file);
    if (opened.state != sqlite::FileState::Ready) {
      log.WriteError(LogPrefix(file) + "corrupt (" + problem + "), kept as " + aside->string() +
                     "; a new file cannot be started: " + opened.problem + std::string(fallbackNote));
      return nullptr;
    }
    corruptLine = LogPrefix(file) + "corrupt (" + problem + "), kept as " + aside->string() +
                  (salvaged.empty() ? "; starting from defaults"
                                    : "; " + std::to_string(salvaged.size()) +
                                          " entries recovered from it, the rest from defaults");
  } else if (opened.state == sqlite::FileState::Unwritable) {
    // Progress that cannot be written now is still read, and played on.
    sqlite::OpenedFile read = sqlite::ReadStoreFile(file);
    if (read.state != sqlite::FileState::Ready) {
      log.WriteError(
          LogPrefix(file) + "cannot be used, left untouched: " + opened.problem +
          (read.state == sqlite::FileState::Corrupt ? "; and it is corrupt: " + read.problem : "") +
          std::string(fallbackNote));
      return nullptr;
    }
    for (const std::string& note : read.notes) log.WriteError(LogPrefix(file) + note);
    std::unique_ptr<SqliteStore> store(
        new SqliteStore(nullptr, std::move(read.entries), file, log, std::move(growOnly)));
    store->accessAtOpen_ = Access::ReadOnly;
    log.WriteError(
        LogPrefix(file) + "cannot be written (" + opened.problem +
        "); its progress is read, and changes are kept in memory and saved once it can be written");
    return store;
  } else if (opened.state == sqlite::FileState::Locked) {
    log.WriteError(LogPrefix(file) + "cannot be used, left untouched: " + opened.problem +
                   std::string(fallbackNote));
    return nullptr;
  }
  // A new file's folder entry must reach the disk too, or a power loss could drop the whole file.
  if (opened.created) sqlite::SyncFolder(dataDir);
  for (const std::string& note : opened.notes) log.WriteError(LogPrefix(file) + note);

  std::unique_ptr<SqliteStore> store(
      new SqliteStore(std::unique_ptr<sqlite3, DatabaseCloser>(opened.db.release()),
                      std::move(opened.entries), file, log, std::move(growOnly)));
  if (!salvaged.empty()) {
    for (auto& [key, value] : salvaged) store->Set(key, std::move(value));
    if (const auto problem = store->TryFlush()) corruptLine += "; they could not be written yet: " + *problem;
  }
  if (!corruptLine.empty()) log.WriteError(corruptLine);
  store->accessAtOpen_ = ProbeWriteAccess(store->db_.get());
  if (store->accessAtOpen_ == Access::ReadOnly) {
    log.WriteError(LogPrefix(file) +
                   "read-only; changes are kept in memory and saved once it can be written");
  } else if (store->accessAtOpen_ == Access::Locked) {
    log.WriteError(LogPrefix(file) + "locked by another process; changes are saved once it lets go");
  }
  return store;
}

std::optional<std::vector<engine::StoredEntry>> SqliteStore::ReadEntries(const std::filesystem::path& dataDir,
                                                                         engine::Log& log) {
  const std::filesystem::path file = dataDir / kFileName;
  const sqlite::OpenedFile read = sqlite::ReadStoreFile(file);
  if (read.state != sqlite::FileState::Ready) {
    log.WriteError(LogPrefix(file) +
                   (read.state == sqlite::FileState::Corrupt ? "corrupt: " : "cannot be read: ") +
                   read.problem);
    return std::nullopt;
  }
  for (const std::string& note : read.notes) log.WriteError(LogPrefix(file) + note);
  return engine::EntriesOf(read.entries);
}

SqliteStore::Access SqliteStore::ProbeWriteAccess(sqlite3* db) {
  if (sqlite3_db_readonly(db, "main") == 1) return Access::ReadOnly;
  // Takes the write lock without waiting, and lets it go at once without writing anything.
  sqlite3_busy_timeout(db, 0);
  const int code = sqlite::Exec(db, "BEGIN IMMEDIATE");
  if (code == SQLITE_OK) sqlite::Exec(db, "ROLLBACK");
  sqlite3_busy_timeout(db, sqlite::kBusyTimeoutMs);
  switch (code & 0xff) {
    case SQLITE_OK:
      return Access::Writable;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Access::Locked;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
      return Access::ReadOnly;
    default:
      return Access::Writable;  // anything else shows itself at the first flush
  }
}

std::unique_ptr<engine::KeyValueStore> SqliteStore::OpenOrInMemory(const std::filesystem::path& dataDir,
                                                                   engine::Log& log,
                                                                   engine::GrowOnlyKeys growOnly) {
  if (auto store = OpenOrExplain(dataDir, log, std::move(growOnly),
                                 "; progress is kept in memory only until the game quits"))
    return store;
  return std::make_unique<engine::MemoryStore>();
}

std::int32_t SqliteStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return engine::IntIn(values_, key, defaultValue);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return engine::TextIn(values_, key, defaultValue);
}

bool SqliteStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<engine::StoredEntry> SqliteStore::Entries() const { return engine::EntriesOf(values_); }

void SqliteStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void SqliteStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void SqliteStore::Set(std::string_view key, engine::StoredValue value) {
  sqlite::SetAndRecord(values_, pending_, growOnly_, key, std::move(value));
}

void SqliteStore::DeleteKey(std::string_view key) { sqlite::DeleteAndRecord(values_, pending_, key); }

bool SqliteStore::Flush() {
  const auto problem = TryFlush();
  if (problem) log_.WriteError(*problem);
  return !problem;
}

std::optional<std::string> SqliteStore::TryFlush() {
  if (pending_.empty()) return std::nullopt;
  std::optional<std::string> problem = db_ ? std::nullopt : Reopen();
  if (!problem) problem = WritePending();
  if (problem) {
    return LogPrefix(file_) + "flush failed, " + std::to_string(pending_.size()) +
           " change(s) kept for the next flush: " + *problem;
  }
  pending_.clear();
  // Folds the journal back into the file and empties it once it has grown a little, so the store needs
  // little more room on the disk than its data. A reader of another process may hold the journal; then it is
  // folded at a later flush. Closing the store folds whatever is left.
  if (journalPages_ >= kFoldAtJournalPages) {
    sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    journalPages_ = 0;  // the next commit tells the length again
  }
  return std::nullopt;
}

std::optional<std::string> SqliteStore::Reopen() {
  sqlite::OpenedFile opened = sqlite::OpenStoreFile(file_);
  if (opened.state != sqlite::FileState::Ready) return "cannot be opened for writing: " + opened.problem;
  // A file made anew holds nothing of what this store read: all of it is written, not only the changes.
  if (opened.created) {
    sqlite::SyncFolder(file_.parent_path());
    for (const auto& [key, value] : values_) pending_.try_emplace(key, value);
  }
  Attach(std::unique_ptr<sqlite3, DatabaseCloser>(opened.db.release()));
  return std::nullopt;
}

void SqliteStore::SetBusyWait(std::chrono::milliseconds wait) {
  busyWaitMs_ = static_cast<int>(wait.count());
  if (db_) sqlite3_busy_timeout(db_.get(), busyWaitMs_);
}

std::optional<std::string> SqliteStore::WritePending() {
  sqlite3* db = db_.get();
  std::optional<std::string> problem;
  // IMMEDIATE takes the write lock at once, so a busy file fails here rather than halfway.
  if (sqlite::Exec(db, "BEGIN IMMEDIATE") != SQLITE_OK) {
    problem = "begin: " + sqlite::LastError(db);
  } else {
    // Prepared at the first flush and kept: a flush comes with every level, and parsing would be much of it.
    if (!upsert_) upsert_.reset(sqlite::Prepare(db, kUpsertSql).release());
    if (!upsertGrowing_) upsertGrowing_.reset(sqlite::Prepare(db, kUpsertGrowingSql).release());
    if (!erase_) erase_.reset(sqlite::Prepare(db, kDeleteSql).release());
    if (!upsert_ || !upsertGrowing_ || !erase_) {
      problem = "prepare: " + sqlite::LastError(db);
    } else {
      problem =
          WriteChangesAndCommit(db, pending_, {upsert_.get(), upsertGrowing_.get(), erase_.get()}, growOnly_);
    }
  }
  const int code = sqlite3_extended_errcode(db);
  // Some errors (disk full) roll the transaction back by themselves; others leave it open.
  if (problem && !sqlite3_get_autocommit(db)) sqlite::Exec(db, "ROLLBACK");
  // A file that refuses writes (made read-only, its folder gone) is opened afresh at the next flush: it may
  // take them by then. A full disk or a lock keeps the connection.
  if (problem && sqlite::StateOfError(code) == sqlite::FileState::Unwritable && (code & 0xff) != SQLITE_FULL)
    Attach(nullptr);
  return problem;
}

}  // namespace platform
