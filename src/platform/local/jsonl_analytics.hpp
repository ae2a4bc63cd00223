#pragma once
// Desktop analytics: appends one JSON line per event to a file ("events.jsonl" in the data folder).
// Owned by the session, which flushes it at least once a second, at background and at quit. Once the file
// passes `rotateBytes` it becomes "events.jsonl.1" (the older ones move up to ".2" and ".3"; the oldest goes)
// and a new file starts, so the events of a long life never fill the disk.

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/services/analytics.hpp"

namespace engine {
class Log;
}

namespace platform {

class JsonlAnalytics : public engine::Analytics {
 public:
  static constexpr std::uintmax_t kRotateBytes = 256 * 1024;
  static constexpr int kKeptFiles = 3;  // rotated files kept beside the current one

  // Opens `file` for appending; a file that cannot be opened makes every event report an error.
  explicit JsonlAnalytics(const std::filesystem::path& file, std::uintmax_t rotateBytes = kRotateBytes);
  // Lines are buffered and reach the file at Flush (or when the buffer is full).
  bool LogEvent(std::string_view name, std::string_view parameter, double value) override;
  void Flush() override;
  bool isOpen() const { return out_.is_open(); }

 private:
  void Rotate();

  std::filesystem::path file_;
  std::uintmax_t rotateBytes_;
  std::uintmax_t size_ = 0;
  std::ofstream out_;
  long long sequence_ = 0;
};

}  // namespace platform
