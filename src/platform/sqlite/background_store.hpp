#pragma once
// The game's store: reads and writes are answered from memory on the game's thread, and every flush is handed
// to a writer thread that owns the SQLite file. The frame never waits on the disk or on another process's
// lock.
//
// A flush hands over every change made since the last one; the writer writes them in one transaction (flushes
// that queue up while it is busy go in one transaction together). A change is durable once the writer's
// attempt that took it has ended well; WaitUntilWritten() waits for that. A failed attempt keeps its changes:
// they are tried again at the next flush and when the store closes. The first failure is reported once (one
// error line and failing() turning true) until a later flush succeeds again. Closing waits for the writer's
// last attempt.
//
// Only one thread (the game's) may call the store; the writer is internal. Where there are no threads (a
// browser page), the writer's attempt runs within each flush instead, on the caller's thread, with the same
// reports and retries.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/services/kv_store.hpp"
#include "platform/sqlite/sqlite_store.hpp"

namespace platform {

class BackgroundStore final : public engine::KeyValueStore {
 public:
  // How long the writer waits for another process's write lock before the attempt fails (and is tried again
  // at the next flush); also the longest a quit can wait on such a lock.
  static constexpr std::chrono::seconds kLockWait{10};

  // Who writes the file: a thread of the store's own, or the caller of Flush() (where there are no threads).
  enum class Writer { Thread, Caller };
  // Called on the game's thread after each attempt that wrote changes to the file.
  using AfterWrite = std::function<void()>;

  // Takes over `store` (which must not be used elsewhere again) and starts the writer. `log` must outlive
  // this. `growOnly` names the counters that only grow, as the file's store does (see engine::GrowOnlyKeys).
  BackgroundStore(std::unique_ptr<SqliteStore> store, engine::Log& log, Writer writer = Writer::Thread,
                  AfterWrite afterWrite = {}, engine::GrowOnlyKeys growOnly = {});
  // Opens the store in `dataDir` as SqliteStore::OpenOrInMemory does, with the file behind the writer.
  static std::unique_ptr<engine::KeyValueStore> OpenOrInMemory(const std::filesystem::path& dataDir,
                                                               engine::Log& log,
                                                               Writer writer = Writer::Thread,
                                                               AfterWrite afterWrite = {},
                                                               const engine::GrowOnlyKeys& growOnly = {});
  // Makes a last attempt with whatever is unwritten, waits for it, and reports what could not be saved.
  ~BackgroundStore() override;
  BackgroundStore(const BackgroundStore&) = delete;
  BackgroundStore& operator=(const BackgroundStore&) = delete;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool HasKey(std::string_view key) const override;
  std::vector<engine::StoredEntry> Entries() const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;

  // Hands the changes to the writer and returns at once: false while saving is failing (the changes are
  // kept and go with the next attempt), true otherwise.
  bool Flush() override;

  // Writes the writer's reports to the log (on the game's thread). Flush() does this too.
  void DeliverReports();
  // True from the first failed attempt (or a read-only file at start) until an attempt succeeds again.
  bool failing() const;
  // Waits until every flush made so far has been attempted; true when nothing is left unwritten. For tests
  // and tools; the game never waits.
  bool WaitUntilWritten();

 private:
  using Changes = sqlite::PendingChanges;

  void Set(std::string_view key, engine::StoredValue value);
  void RunWriter();
  // Takes what is handed over and makes one attempt with it; `lock` holds mutex_, and is let go meanwhile.
  void Attempt(std::unique_lock<std::mutex>& lock);
  // One attempt of the writer with `batch`; returns the failure line, or nothing.
  std::optional<std::string> Write(const Changes& batch);

  engine::Log& log_;
  engine::GrowOnlyKeys growOnly_;
  engine::StoredMap values_;  // what reads see
  Changes pending_;           // changed since the last Flush()

  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the writer: work or stop
  std::condition_variable idle_;  // WaitUntilWritten: an attempt ended
  Changes inbox_;                 // handed over, not yet taken by the writer
  std::uint64_t requested_ = 0;   // flushes handed over
  std::uint64_t attempted_ = 0;   // flushes whose attempt has ended
  std::uint64_t written_ = 0;     // attempts that wrote to the file, for afterWrite_
  bool unwritten_ = false;        // the last attempt left changes unwritten
  bool failing_ = false;
  bool stopping_ = false;
  std::vector<std::string> reports_;

  std::unique_ptr<SqliteStore> file_;  // the writer's alone once it runs
  Writer writerKind_;
  AfterWrite afterWrite_;
  std::uint64_t writtenSeen_ = 0;  // written_ as afterWrite_ last saw it (the game's thread)
  std::thread writer_;
};

}  // namespace platform
