/*
 * Renames a database file and its two companions to an unused name in the same folder, then syncs
 * that folder so the new names survive a power loss. MoveAside first gets a name from
 * FreeAsideName, moves the main file, then each companion that exists, and stops at the first
 * failed rename with the reason in error.
 */
#include "platform/sqlite/move_aside.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace platform::sqlite {
namespace {

constexpr std::array<const char*, 2> kCompanionSuffixes = {"-wal", "-shm"};
constexpr int kMaxNameAttempts = 1000;

std::string LocalTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return text.data();
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link still counts as taking the name.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix) {
  return std::filesystem::path(path.native() + suffix);
}

// A free name for the main file whose companion names are free as well.
std::optional<std::filesystem::path> FreeAsideName(const std::filesystem::path& file) {
  const std::string base = file.native() + ".corrupt-" + LocalTimeStamp();
  for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
    // Within one second the names tried run base, base-2, base-3, up to base-1000.
    std::filesystem::path candidate(attempt == 1 ? base : base + "-" + std::to_string(attempt));
    bool free = !Exists(candidate);
    // The companion names are checked because rename replaces an existing file without asking.
    for (const char* suffix : kCompanionSuffixes) free = free && !Exists(WithSuffix(candidate, suffix));
    if (free) return candidate;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error) {
  const auto aside = FreeAsideName(file);
  if (!aside) {
    error = "no free name beside " + file.string();
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::rename(file, *aside, ec);
  if (ec) {
    error = "cannot rename " + file.string() + ": " + ec.message();
    return std::nullopt;
  }
  for (const char* suffix : kCompanionSuffixes) {
    const auto companion = WithSuffix(file, suffix);
    if (!Exists(companion)) continue;
    std::filesystem::rename(companion, WithSuffix(*aside, suffix), ec);
    if (ec) {
      error = "cannot rename " + companion.string() + ": " + ec.message();
      return std::nullopt;
    }
  }
  SyncFolder(file.parent_path());
  return aside;
}

bool SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace platform::sqlite
