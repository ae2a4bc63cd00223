#include "platform/local/jsonl_analytics.hpp"

#include <chrono>
#include <nlohmann/json.hpp>

namespace platform {

JsonlAnalytics::JsonlAnalytics(const std::filesystem::path& file, std::uintmax_t rotateBytes)
    : file_(file), rotateBytes_(rotateBytes) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  out_.open(file, std::ios::app | std::ios::binary);
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  size_ = ec ? 0 : size;
}

void JsonlAnalytics::Rotate() {
  out_.close();
  const auto numbered = [this](int n) {
    return std::filesystem::path(file_.native() + "." + std::to_string(n));
  };
  std::error_code ec;
  std::filesystem::remove(numbered(kKeptFiles), ec);
  for (int n = kKeptFiles - 1; n >= 1; --n) std::filesystem::rename(numbered(n), numbered(n + 1), ec);
  std::filesystem::rename(file_, numbered(1), ec);
  out_.open(file_, std::ios::app | std::ios::binary);
  size_ = 0;
}

bool JsonlAnalytics::LogEvent(std::string_view name, std::string_view parameter, double value) {
  if (!out_.is_open()) return false;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  nlohmann::json line = {
      {"event", std::string(name)},
      {"parameter", std::string(parameter)},
      {"value", value},
      {"sequence", ++sequence_},
      {"unixMillis", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()},
  };
  // Event names come from the game, but a name that is not valid UTF-8 must not stop the line.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
  if (size_ > 0 && size_ + text.size() > rotateBytes_) Rotate();
  out_ << text;
  size_ += text.size();
  return static_cast<bool>(out_);
}

void JsonlAnalytics::Flush() {
  if (out_.is_open()) out_.flush();
}

}  // namespace platform
