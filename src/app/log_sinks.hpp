#pragma once
// Where the debug log goes: stderr, a file, or both (a file of everything, stderr for errors), each line
// optionally prefixed by the frame number and a tab.
// A file is written in blocks: lines reach it at FlushIfDue once the oldest unwritten one is a second old
// (the runners call it every frame), at Flush (background, quit) and when the sinks go.

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/log.hpp"

namespace Vessik::Duovex {

class LogSinks {
 public:
  // `frame` (optional) is read at each line for the trace prefix.
  LogSinks(engine::Log& log, const long long* frame) : log_(log), frame_(frame) {}
  ~LogSinks();
  LogSinks(const LogSinks&) = delete;
  LogSinks& operator=(const LogSinks&) = delete;

  void UseStderr();
  bool OpenFile(const std::filesystem::path& file);
  // The file when one is named, else stderr; false when the file cannot be written.
  bool Route(const std::filesystem::path& file);
  // The game in a window: every line to `file`, and to stderr only the error lines unless `verbose`.
  bool RouteQuietly(const std::filesystem::path& file, bool verbose);

  void Flush();
  void FlushIfDue();

 private:
  void Write(std::ostream& out, std::string_view line) const;
  engine::Log& log_;
  const long long* frame_;
  std::ofstream file_;
  int sinkId_ = 0;
  int stderrSinkId_ = 0;
  bool unwritten_ = false;  // lines in the file's buffer
  std::chrono::steady_clock::time_point oldestUnwritten_;
};

}  // namespace Vessik::Duovex
