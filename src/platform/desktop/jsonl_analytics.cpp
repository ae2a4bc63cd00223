#include "platform/desktop/jsonl_analytics.hpp"

#include <chrono>
#include <nlohmann/json.hpp>

namespace platform {

JsonlAnalytics::JsonlAnalytics(const std::filesystem::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  out_.open(file, std::ios::app | std::ios::binary);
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
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  return static_cast<bool>(out_);
}

void JsonlAnalytics::Flush() {
  if (out_.is_open()) out_.flush();
}

}  // namespace platform
