#pragma once
// The debug log: single lines, normal or error, sent to every attached sink. Owned by the application and
// passed by reference to whatever writes to it; there is no global log.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Normal, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view line)>;

  void Write(std::string_view line) { Emit(LogLevel::Normal, line); }
  void WriteError(std::string_view line) { Emit(LogLevel::Error, line); }

  // Sinks are called in the order they were added. The returned id removes the sink again.
  int AddSink(Sink sink);
  void RemoveSink(int id);

 private:
  void Emit(LogLevel level, std::string_view line);

  struct Entry {
    int id;
    Sink sink;
  };
  std::vector<Entry> sinks_;
  int nextId_ = 1;
};

// Text from outside (a key of a damaged file) made fit for one log line: control characters, backslashes
// and bytes that are not UTF-8 are written as \xNN, and a long text is cut at `maxBytes` with "...".
std::string Printable(std::string_view text, std::size_t maxBytes = 200);

// Collects every line written while it lives; for tests and tools that read back what was logged.
class LogCapture {
 public:
  explicit LogCapture(Log& log);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<std::string>& errors() const { return errors_; }
  bool Contains(std::string_view line) const;
  void Clear();

 private:
  Log& log_;
  int sinkId_;
  std::vector<std::string> lines_;   // every line, normal and error, in order
  std::vector<std::string> errors_;  // error lines only
};

}  // namespace engine
