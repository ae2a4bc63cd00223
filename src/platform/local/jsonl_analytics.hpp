#pragma once
// Desktop analytics: appends one JSON line per event to a file ("events.jsonl" in the data folder).
// Owned by the session, which flushes it at least once a second, at background and at quit.
//
// The events never take the room the saved progress needs. All event files together stay under a budget (a
// share of the disk, at most 1 MiB): the current file becomes "events.jsonl.1" once it passes its part of the
// budget (the older ones move up to ".2" and ".3"; the oldest goes). Events are written only while the disk
// keeps a reserve free for the progress; otherwise they wait (dropped past a cap) until there is room, and a
// store that cannot save for want of room may take the oldest file (DropOldestFile).
//
// Only a regular file is written: a FIFO, a device or a folder of its name is refused at once. A line cut off
// by a crash or a full disk is removed before the next one is appended, so every line in the file is a whole
// event. Every failure is said once, with its reason, and once more when writing works again.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/services/analytics.hpp"

namespace engine {
class Log;
}

namespace platform {

// How much room the event files may take.
struct EventBudget {
  std::uintmax_t maxBytes = 1024 * 1024;     // all event files together, at most
  double diskShare = 0.25;                   // ... and at most this share of the disk's size
  std::uintmax_t reserveBytes = 256 * 1024;  // free space the events always leave to the saved progress
};

struct DiskSpace {
  std::uintmax_t size = 0;       // of the whole disk
  std::uintmax_t available = 0;  // free for this process
};

// The disk space of a folder; nothing when it cannot be told (the budget then ignores the disk).
using DiskProbe = std::function<std::optional<DiskSpace>(const std::filesystem::path& folder)>;

class JsonlAnalytics : public engine::Analytics {
 public:
  static constexpr int kKeptFiles = 3;  // rotated files kept beside the current one
  // Lines waiting while the file cannot take them are kept up to this size; later ones are dropped.
  static constexpr std::size_t kMaxWaitingBytes = 64 * 1024;

  // Opens `file` for appending, creating its folder. `log` (may be null) gets the one-line reports. `probe`
  // tells the disk's space (the system's when empty).
  explicit JsonlAnalytics(const std::filesystem::path& file, engine::Log* log = nullptr,
                          EventBudget budget = EventBudget(), DiskProbe probe = {});
  ~JsonlAnalytics() override;
  JsonlAnalytics(const JsonlAnalytics&) = delete;
  JsonlAnalytics& operator=(const JsonlAnalytics&) = delete;

  // Lines are buffered and reach the file at Flush. False while events cannot be written (the reason was
  // logged once): the event waits, or is dropped past kMaxWaitingBytes.
  bool LogEvent(std::string_view name, std::string_view parameter, double value) override;
  void Flush() override;
  // Whether the disk keeps less free than the saved progress's reserve.
  bool DiskIsShort();
  // Removes the oldest rotated file (or, the last, empties the current one), for a store that cannot save for
  // want of room; false when there is nothing left to remove.
  bool DropOldestFile();

  bool isOpen() const { return fd_ >= 0; }
  // The size at which the current file is rotated: its part of the budget.
  std::uintmax_t rotateBytes() const { return rotateBytes_; }

 private:
  std::filesystem::path Numbered(int n) const;
  void Report(const std::string& line);
  // Rotates when the waiting lines would take the current file past its part of the budget.
  void RotateIfDue();
  // Makes the file end with a whole line again.
  bool MendCutOffLine();
  // Why the waiting lines cannot be written now, or nothing.
  std::optional<std::string> RoomProblem();
  void Fail(std::string reason);

  std::filesystem::path file_;
  engine::Log* log_;
  EventBudget budget_;
  DiskProbe probe_;
  std::uintmax_t rotateBytes_ = 0;
  std::uintmax_t size_ = 0;  // of the current file
  int fd_ = -1;
  std::string waiting_;                 // lines not yet written
  std::optional<std::string> failing_;  // why events cannot be written now
  long long dropped_ = 0;               // events dropped while failing
  long long sequence_ = 0;
};

}  // namespace platform
