#pragma once
// Desktop analytics: appends one JSON line per event to a file ("events.jsonl" in the data folder).
// Owned by the session, which flushes it at least once a second, at background and at quit.

#include <filesystem>
#include <fstream>

#include "engine/analytics.hpp"

namespace engine {
class Log;
}

namespace platform {

class JsonlAnalytics : public engine::Analytics {
 public:
  // Opens `file` for appending; a file that cannot be opened makes every event report an error.
  explicit JsonlAnalytics(const std::filesystem::path& file);
  // Lines are buffered and reach the file at Flush (or when the buffer is full).
  bool LogEvent(std::string_view name, std::string_view parameter, double value) override;
  void Flush() override;
  bool isOpen() const { return out_.is_open(); }

 private:
  std::ofstream out_;
  long long sequence_ = 0;
};

}  // namespace platform
