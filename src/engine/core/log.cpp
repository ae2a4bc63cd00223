#include "engine/core/log.hpp"

#include <algorithm>

namespace engine {

int Log::AddSink(Sink sink) {
  const int id = nextId_++;
  sinks_.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

void Log::Emit(LogLevel level, std::string_view line) {
  for (const Entry& e : sinks_) e.sink(level, line);
}

LogCapture::LogCapture(Log& log) : log_(log) {
  sinkId_ = log_.AddSink([this](LogLevel level, std::string_view line) {
    lines_.emplace_back(line);
    if (level == LogLevel::Error) errors_.emplace_back(line);
  });
}

LogCapture::~LogCapture() { log_.RemoveSink(sinkId_); }

bool LogCapture::Contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

void LogCapture::Clear() {
  lines_.clear();
  errors_.clear();
}

}  // namespace engine
