#include "platform/local/run_logs.hpp"

#include <system_error>

namespace platform {
namespace {

std::filesystem::path RunLog(const std::filesystem::path& dir, int age) {
  return dir / (age == 0 ? std::string("duovex.log") : "duovex." + std::to_string(age) + ".log");
}

}  // namespace

std::filesystem::path StartRunLog(const std::filesystem::path& dir, int keep, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir, ec)) {
    error = "cannot make the log folder " + dir.string() + (ec ? ": " + ec.message() : "");
    return {};
  }
  if (keep < 1) keep = 1;
  // Oldest first, so that no file is renamed onto one still to be moved. A failed rename only loses an
  // old log, never this run's.
  std::filesystem::remove(RunLog(dir, keep - 1), ec);
  for (int age = keep - 2; age >= 0; --age) {
    if (std::filesystem::exists(RunLog(dir, age), ec))
      std::filesystem::rename(RunLog(dir, age), RunLog(dir, age + 1), ec);
  }
  return RunLog(dir, 0);
}

}  // namespace platform
