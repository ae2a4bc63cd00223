/*
 * Answers reads from an in-memory copy and passes changes on in stages: a set or delete updates
 * values_ and pending_, Flush moves pending_ into inbox_, and Attempt feeds the inbox to the
 * file's store with the mutex released. The counters requested_ and attempted_ tell the writer
 * whether work is left and a waiter whether it is done. Log lines and the after-write callback
 * come back through DeliverReports, so they run on the calling thread.
 */
#include "platform/sqlite/background_store.hpp"

#include <utility>

#include "engine/services/stored_value.hpp"

namespace platform {

BackgroundStore::BackgroundStore(std::unique_ptr<SqliteStore> store, engine::Log& log, Writer writer,
                                 AfterWrite afterWrite, engine::GrowOnlyKeys growOnly)
    : log_(log),
      growOnly_(std::move(growOnly)),
      file_(std::move(store)),
      writerKind_(writer),
      afterWrite_(std::move(afterWrite)) {
  // Copied before the thread starts: from then on the file's store belongs to the writer, and
  // using it from here would race.
  for (auto& [key, value] : file_->Entries()) values_.emplace(key, value);
  // A read-only file was reported when it opened; its failed writes need no second line.
  failing_ = file_->accessAtOpen() == SqliteStore::Access::ReadOnly;
  file_->SetBusyWait(kLockWait);
  if (writerKind_ == Writer::Thread) writer_ = std::thread([this] { RunWriter(); });
}

std::unique_ptr<engine::KeyValueStore> BackgroundStore::OpenOrInMemory(const std::filesystem::path& dataDir,
                                                                       engine::Log& log, Writer writer,
                                                                       AfterWrite afterWrite,
                                                                       const engine::GrowOnlyKeys& growOnly) {
  std::unique_ptr<engine::KeyValueStore> store = SqliteStore::OpenOrInMemory(dataDir, log, growOnly);
  // The in-memory fallback fails this cast and is returned as it is: with no file behind it, it
  // needs no writer.
  if (auto* file = dynamic_cast<SqliteStore*>(store.get())) {
    store.release();
    return std::make_unique<BackgroundStore>(std::unique_ptr<SqliteStore>(file), log, writer,
                                             std::move(afterWrite), growOnly);
  }
  return store;
}

BackgroundStore::~BackgroundStore() {
  Flush();
  {
    // Changed under the mutex, so the writer cannot test its condition just before the change and
    // then sleep through the notification.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    ++requested_;  // the last attempt: retries whatever an earlier one left unwritten
  }
  if (writerKind_ == Writer::Thread) {
    wake_.notify_one();
    writer_.join();
  } else {
    std::unique_lock lock(mutex_);
    Attempt(lock);
  }
  DeliverReports();
  if (const std::size_t left = file_->pendingCount(); left > 0) {
    log_.WriteError("Saved progress " + file_->file().string() + ": " + std::to_string(left) +
                    " change(s) could not be saved before the game quit");
  }
}

std::int32_t BackgroundStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return engine::IntIn(values_, key, defaultValue);
}

std::string BackgroundStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return engine::TextIn(values_, key, defaultValue);
}

bool BackgroundStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<engine::StoredEntry> BackgroundStore::Entries() const { return engine::EntriesOf(values_); }

void BackgroundStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void BackgroundStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

void BackgroundStore::Set(std::string_view key, engine::StoredValue value) {
  sqlite::SetAndRecord(values_, pending_, growOnly_, key, std::move(value));
}

void BackgroundStore::DeleteKey(std::string_view key) { sqlite::DeleteAndRecord(values_, pending_, key); }

bool BackgroundStore::Flush() {
  bool failing = false;
  {
    std::lock_guard lock(mutex_);
    failing = failing_;
    // With no new changes, an attempt is still requested if the last one left some unwritten; this
    // is how a later flush retries a failed save.
    if (pending_.empty() && !unwritten_) return !failing;
    // A key still waiting from an earlier flush takes the newer change, so only its latest value
    // is written.
    for (auto& [key, change] : pending_) inbox_.insert_or_assign(key, std::move(change));
    pending_.clear();
    ++requested_;
  }
  if (writerKind_ == Writer::Thread) {
    wake_.notify_one();
  } else {
    std::unique_lock lock(mutex_);
    Attempt(lock);
  }
  DeliverReports();
  return !failing;
}

void BackgroundStore::DeliverReports() {
  std::vector<std::string> reports;
  std::uint64_t written = 0;
  {
    std::lock_guard lock(mutex_);
    reports.swap(reports_);
    written = written_;
  }
  for (const std::string& line : reports) log_.WriteError(line);
  // Attempts that ended since the last delivery share one call: written_ going from 2 to 5 runs
  // the callback once.
  if (written != writtenSeen_) {
    writtenSeen_ = written;
    if (afterWrite_) afterWrite_();
  }
}

bool BackgroundStore::failing() const {
  std::lock_guard lock(mutex_);
  return failing_;
}

bool BackgroundStore::WaitUntilWritten() {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = requested_;
  idle_.wait(lock, [&] { return attempted_ >= target; });
  const bool written = !unwritten_;
  // DeliverReports locks mutex_ itself, and one thread cannot lock a std::mutex twice.
  lock.unlock();
  DeliverReports();
  return written;
}

void BackgroundStore::RunWriter() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || requested_ > attempted_; });
    if (requested_ == attempted_) break;  // stopping, and every attempt made
    Attempt(lock);
  }
}

void BackgroundStore::Attempt(std::unique_lock<std::mutex>& lock) {
  // Read under the same lock as the inbox is emptied: with requested_ at 3 and attempted_ at 1,
  // this one attempt covers both flushes. A flush arriving during the write makes requested_ 4, so
  // the writer goes round again.
  const std::uint64_t target = requested_;
  Changes batch;
  batch.swap(inbox_);
  lock.unlock();
  // Counts what earlier attempts left in the file's store too, so a successful retry with an empty
  // batch still counts as a write.
  const std::size_t before = batch.size() + file_->pendingCount();
  const std::optional<std::string> problem = Write(batch);
  const bool unwritten = file_->pendingCount() > 0;
  lock.lock();
  attempted_ = target;
  unwritten_ = unwritten;
  if (!problem && before > 0) ++written_;
  if (problem && !failing_) {
    failing_ = true;
    reports_.push_back(*problem + "; they are tried again at the next save and when the game quits");
  } else if (!problem && failing_ && !unwritten) {
    failing_ = false;
    reports_.push_back("Saved progress " + file_->file().string() + ": saving works again");
  }
  idle_.notify_all();
}

std::optional<std::string> BackgroundStore::Write(const Changes& batch) {
  for (const auto& [key, change] : batch) {
    if (!change) {
      file_->DeleteKey(key);
    } else if (const auto* number = std::get_if<std::int32_t>(&*change)) {
      file_->SetInt(key, *number);
    } else {
      file_->SetString(key, std::get<std::string>(*change));
    }
  }
  // TryFlush returns the failure as text where Flush would log it, which keeps the writer's thread
  // away from the log.
  return file_->TryFlush();
}

}  // namespace platform
