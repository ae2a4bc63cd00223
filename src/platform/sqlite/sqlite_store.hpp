#pragma once
// The saved-progress store kept in one SQLite file, "progress.sqlite", in the game's data folder.
//
// Every entry is loaded into memory when the store opens; reads are answered from memory. Writes change
// memory and stay pending until Flush(), which writes all pending sets and deletes in one transaction: after
// it returns true they survive a crash or a power loss; a crash during it leaves the previous flush intact.
// Integers and texts keep their type on disk. Only one thread may use a store.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/services/kv_store.hpp"
#include "platform/sqlite/pending_changes.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStore final : public engine::KeyValueStore {
 public:
  static constexpr std::string_view kFileName = "progress.sqlite";

  // Opens the store in `dataDir`, creating the folder (with its parents) and the file as needed. A file whose
  // content is bad (not a database, a failed integrity check, a damaged or foreign schema) is moved aside,
  // never deleted, with one error line; what can still be read from it is kept (see SalvageEntries) and the
  // rest starts from defaults in a new file. A file that can be read but not written now (a read-only folder
  // or file, a full disk, an I/O error) is read, with one error line: changes are kept in memory, and every
  // flush tries to open it for writing again. Returns null after one error line when nothing can be had: the
  // folder cannot be created, or the file can be neither written nor read, or is locked by another process
  // beyond a short wait; such a file is left untouched. `growOnly` names the counters that only grow (see
  // engine::GrowOnlyKeys). `log` must outlive the store: failed flushes are reported there.
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& dataDir, engine::Log& log,
                                           engine::GrowOnlyKeys growOnly = {});

  // As Open(), but never null: without a usable file the game runs on an engine::MemoryStore, and progress
  // lives only as long as the process; the one error line says so.
  static std::unique_ptr<engine::KeyValueStore> OpenOrInMemory(const std::filesystem::path& dataDir,
                                                               engine::Log& log,
                                                               engine::GrowOnlyKeys growOnly = {});

  // The entries of the store in `dataDir` as the file holds them, read without changing anything in the
  // folder (an absent file or folder holds none), for a reader beside a running game. Nothing, after one
  // error line, when the file cannot be read or its content is bad.
  static std::optional<std::vector<engine::StoredEntry>> ReadEntries(const std::filesystem::path& dataDir,
                                                                     engine::Log& log);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool HasKey(std::string_view key) const override;
  std::vector<engine::StoredEntry> Entries() const override;

  void SetInt(std::string_view key, std::int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;

  // Writes every pending change in one transaction, then folds the journal back into the file once it has
  // grown past a few pages. A counter named by `growOnly` keeps the larger of the file's and the written
  // integer. On failure (read-only file, disk full, locked) logs one error line, keeps the changes pending
  // for the next Flush() and returns false; a file that could not be written is opened again at the next one.
  // With nothing pending it returns true at once without touching the disk.
  bool Flush() override;
  // Flush() without the log line: the line it would write, or nothing on success. For a writer on another
  // thread, which must not write to the log.
  std::optional<std::string> TryFlush();

  // What the store found when it opened: whether it can write (it says so in one error line when not).
  // ReadOnly also covers a file only read because it could not be written (a read-only folder, a full disk).
  enum class Access { Writable, ReadOnly, Locked };
  Access accessAtOpen() const { return accessAtOpen_; }
  // How long a flush waits for another process's write lock before it fails (2 s unless set).
  void SetBusyWait(std::chrono::milliseconds wait);

  // The file this store writes to.
  const std::filesystem::path& file() const { return file_; }
  // Number of changed keys waiting for Flush().
  std::size_t pendingCount() const { return pending_.size(); }

 private:
  struct DatabaseCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;
  using Values = std::map<std::string, engine::StoredValue, std::less<>>;

  SqliteStore(std::unique_ptr<sqlite3, DatabaseCloser> db, Values values, std::filesystem::path file,
              engine::Log& log, engine::GrowOnlyKeys growOnly);

  // Open(), with `fallbackNote` added to the error line when no file can be used.
  static std::unique_ptr<SqliteStore> OpenOrExplain(const std::filesystem::path& dataDir, engine::Log& log,
                                                    engine::GrowOnlyKeys growOnly,
                                                    std::string_view fallbackNote);
  // Takes a connection (a new one, or none for a store that only read its file) and watches its commits.
  void Attach(std::unique_ptr<sqlite3, DatabaseCloser> db);
  // Opens the file for writing again after it could not be written; the reason when it still cannot.
  std::optional<std::string> Reopen();
  void Set(std::string_view key, engine::StoredValue value);
  // Whether the file takes writes now, found without waiting for a lock.
  static Access ProbeWriteAccess(sqlite3* db);
  // Runs the transaction; on failure returns the reason and leaves no transaction open.
  std::optional<std::string> WritePending();

  std::unique_ptr<sqlite3, DatabaseCloser> db_;
  // The flush's two statements, once prepared; after db_, so that they are finalized before it closes.
  Statement upsert_;
  Statement upsertGrowing_;  // the upsert of a counter that only grows
  Statement erase_;
  Values values_;
  sqlite::PendingChanges pending_;
  std::filesystem::path file_;
  engine::Log& log_;
  engine::GrowOnlyKeys growOnly_;
  Access accessAtOpen_ = Access::Writable;
  int journalPages_ = 0;  // the journal's length after the last commit
  int busyWaitMs_;        // kept for a connection opened again
};

}  // namespace platform
