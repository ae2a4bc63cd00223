#include "platform/sqlite/sqlite_store.hpp"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "engine/services/stored_value.hpp"
#include "platform/sqlite/move_aside.hpp"
#include "platform/sqlite/sqlite_handles.hpp"
#include "platform/sqlite/store_file.hpp"

namespace platform {
namespace {

constexpr std::string_view kUpsertSql =
    "INSERT INTO entries(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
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
  ResetOnExit(sqlite3_stmt* a, sqlite3_stmt* b) : a_(a), b_(b) {}
  ~ResetOnExit() {
    for (sqlite3_stmt* statement : {a_, b_}) {
      sqlite3_reset(statement);
      sqlite3_clear_bindings(statement);
    }
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* a_;
  sqlite3_stmt* b_;
};

// Writes every change inside the open transaction with the two prepared statements and commits it.
template <typename Changes>
std::optional<std::string> WriteChangesAndCommit(sqlite3* db, const Changes& changes, sqlite3_stmt* upsert,
                                                 sqlite3_stmt* erase) {
  const ResetOnExit reset(upsert, erase);
  for (const auto& [key, change] : changes) {
    sqlite3_stmt* statement = change ? upsert : erase;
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
                         std::filesystem::path file, engine::Log& log)
    : db_(std::move(db)), values_(std::move(values)), file_(std::move(file)), log_(log) {
  sqlite3_wal_hook(db_.get(), &RememberJournalPages, &journalPages_);
}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& dataDir, engine::Log& log) {
  return OpenOrExplain(dataDir, log, "");
}

std::unique_ptr<SqliteStore> SqliteStore::OpenOrExplain(const std::filesystem::path& dataDir,
                                                        engine::Log& log, std::string_view fallbackNote) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    log.WriteError(LogPrefix(dataDir) + "cannot create the folder: " + ec.message() +
                   std::string(fallbackNote));
    return nullptr;
  }
  const std::filesystem::path file = dataDir / kFileName;
  sqlite::OpenedFile opened = sqlite::OpenStoreFile(file);

  if (opened.state == sqlite::FileState::Corrupt) {
    opened.db.reset();  // close before renaming, so no handle or lock follows the old file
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
    log.WriteError(LogPrefix(file) + "corrupt (" + problem + "), kept as " + aside->string() +
                   "; starting from defaults");
  } else if (opened.state == sqlite::FileState::Unavailable) {
    log.WriteError(LogPrefix(file) + "cannot be used, left untouched: " + opened.problem +
                   std::string(fallbackNote));
    return nullptr;
  }
  // A new file's folder entry must reach the disk too, or a power loss could drop the whole file.
  if (opened.created) sqlite::SyncFolder(dataDir);
  for (const std::string& note : opened.notes) log.WriteError(LogPrefix(file) + note);

  std::unique_ptr<SqliteStore> store(new SqliteStore(
      std::unique_ptr<sqlite3, DatabaseCloser>(opened.db.release()), std::move(opened.entries), file, log));
  store->accessAtOpen_ = ProbeWriteAccess(store->db_.get());
  if (store->accessAtOpen_ == Access::ReadOnly) {
    log.WriteError(LogPrefix(file) + "read-only; progress is kept in memory only until the game quits");
  } else if (store->accessAtOpen_ == Access::Locked) {
    log.WriteError(LogPrefix(file) + "locked by another process; changes are saved once it lets go");
  }
  return store;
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
                                                                   engine::Log& log) {
  if (auto store = OpenOrExplain(dataDir, log, "; progress is kept in memory only until the game quits"))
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
  sqlite::SetAndRecord(values_, pending_, key, std::move(value));
}

void SqliteStore::DeleteKey(std::string_view key) { sqlite::DeleteAndRecord(values_, pending_, key); }

bool SqliteStore::Flush() {
  const auto problem = TryFlush();
  if (problem) log_.WriteError(*problem);
  return !problem;
}

std::optional<std::string> SqliteStore::TryFlush() {
  if (pending_.empty()) return std::nullopt;
  if (const auto problem = WritePending()) {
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

void SqliteStore::SetBusyWait(std::chrono::milliseconds wait) {
  sqlite3_busy_timeout(db_.get(), static_cast<int>(wait.count()));
}

std::optional<std::string> SqliteStore::WritePending() {
  sqlite3* db = db_.get();
  // IMMEDIATE takes the write lock at once, so a busy file fails here rather than halfway.
  if (sqlite::Exec(db, "BEGIN IMMEDIATE") != SQLITE_OK) return "begin: " + sqlite::LastError(db);
  // Prepared at the first flush and kept: a flush comes with every level, and parsing would be much of it.
  if (!upsert_) upsert_.reset(sqlite::Prepare(db, kUpsertSql).release());
  if (!erase_) erase_.reset(sqlite::Prepare(db, kDeleteSql).release());
  std::optional<std::string> problem;
  if (!upsert_ || !erase_) {
    problem = "prepare: " + sqlite::LastError(db);
  } else {
    problem = WriteChangesAndCommit(db, pending_, upsert_.get(), erase_.get());
  }
  // Some errors (disk full) roll the transaction back by themselves; others leave it open.
  if (problem && !sqlite3_get_autocommit(db)) sqlite::Exec(db, "ROLLBACK");
  return problem;
}

}  // namespace platform
