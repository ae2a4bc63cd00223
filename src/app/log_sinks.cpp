/*
 * Connects the engine's log to stderr, to a file or to both, through sinks that all format their
 * lines in Write. The sinks capture `this`, so the object must stay in place while they are
 * registered, and the destructor removes them.
 */
#include "app/log_sinks.hpp"

#include <iostream>

namespace Vessik::Duovex {

// An id of 0 means that no sink was added.
LogSinks::~LogSinks() {
  if (sinkId_ != 0) log_.RemoveSink(sinkId_);
  if (stderrSinkId_ != 0) log_.RemoveSink(stderrSinkId_);
}

void LogSinks::Write(std::ostream& out, std::string_view line) const {
  if (frame_ != nullptr) out << *frame_ << '\t';
  out << line << '\n';
}

void LogSinks::UseStderr() {
  sinkId_ = log_.AddSink([this](engine::LogLevel, std::string_view line) { Write(std::cerr, line); });
}

bool LogSinks::Route(const std::filesystem::path& file) {
  if (file.empty()) {
    UseStderr();
    return true;
  }
  return OpenFile(file);
}

bool LogSinks::RouteQuietly(const std::filesystem::path& file, bool verbose) {
  if (!OpenFile(file)) return false;
  stderrSinkId_ = log_.AddSink([this, verbose](engine::LogLevel level, std::string_view line) {
    if (verbose || level == engine::LogLevel::Error) Write(std::cerr, line);
  });
  return true;
}

bool LogSinks::OpenFile(const std::filesystem::path& file) {
  // Truncating starts the log afresh on each opening.
  file_.open(file, std::ios::binary | std::ios::trunc);
  if (!file_) return false;
  sinkId_ = log_.AddSink([this](engine::LogLevel, std::string_view line) {
    Write(file_, line);
    // Flushing per line keeps the file current if the program dies.
    file_.flush();
  });
  return true;
}

}  // namespace Vessik::Duovex
