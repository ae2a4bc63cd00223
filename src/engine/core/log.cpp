/*
 * Hands each log line to the attached sinks, and escapes outside text so that it fits on one line.
 * LogCapture is itself a sink: its constructor registers a lambda that holds this, and its
 * destructor removes it by id, so the Log must outlive the capture.
 */
#include "engine/core/log.hpp"

#include <algorithm>

namespace engine {
namespace {

// The length of the well-formed UTF-8 sequence that starts `text` (1 to 4), or 0 when it is not one.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  // Bytes 0x80 to 0xc1 cannot start a sequence: they are continuation bytes, or the leads 0xc0 and
  // 0xc1, which could only write overlong forms.
  std::size_t length = lead < 0x80                   ? 1
                       : lead >= 0xc2 && lead < 0xe0 ? 2
                       : lead >= 0xe0 && lead < 0xf0 ? 3
                       : lead >= 0xf0 && lead < 0xf5 ? 4
                                                     : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(i) & 0xc0) != 0x80) return 0;
  // No overlong forms, surrogates or code points past U+10FFFF.
  if ((lead == 0xe0 && byte(1) < 0xa0) || (lead == 0xed && byte(1) >= 0xa0) ||
      (lead == 0xf0 && byte(1) < 0x90) || (lead == 0xf4 && byte(1) >= 0x90))
    return 0;
  return length;
}

}  // namespace

std::string Printable(std::string_view text, std::size_t maxBytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  while (!text.empty()) {
    // Tested before each piece, and pieces go in whole, so the text may pass maxBytes by up to 3
    // bytes before the dots, but no character or escape is cut.
    if (out.size() >= maxBytes) return out + "...";
    const std::size_t length = Utf8Length(text);
    const auto c = static_cast<unsigned char>(text.front());
    // The backslash is escaped too, or a literal \x0a in the text would look the same as an
    // escaped newline. A malformed sequence loses one byte at a time, so reading picks up again at
    // the next good character.
    if (length == 0 || c < 0x20 || c == 0x7f || c == '\\') {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0x0f];
      text.remove_prefix(1);
    } else {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return out;
}

int Log::AddSink(Sink sink) {
  const int id = nextId_++;
  sinks_.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

void Log::Emit(LogLevel level, std::string_view line) {
  // The loop walks sinks_ itself, so a sink must not add or remove sinks while it is called.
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
