#include "platform/local/data_folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>
#include <utility>

namespace platform {
namespace {

#ifndef __EMSCRIPTEN__
// The holder's process id as it wrote it: a decimal number and a line end; nothing for anything else.
std::optional<long> ReadHolder(int fd) {
  std::array<char, 24> text{};
  const ssize_t got = ::pread(fd, text.data(), text.size(), 0);
  if (got <= 0) return std::nullopt;
  long pid = 0;
  const char* end = text.data() + got;
  const auto [stop, error] = std::from_chars(text.data(), end, pid);
  if (error != std::errc() || stop == text.data() || pid <= 0 || (stop != end && *stop != '\n'))
    return std::nullopt;
  return pid;
}

void WriteHolder(int fd) {
  const std::string line = std::to_string(static_cast<long>(::getpid())) + "\n";
  // Best effort: the id only helps the second copy's message. A full disk keeps the lock all the same.
  if (::ftruncate(fd, 0) != 0) return;
  [[maybe_unused]] const ssize_t written = ::pwrite(fd, line.data(), line.size(), 0);
}
#endif

}  // namespace

DataFolderLock DataFolderLock::Acquire(const std::filesystem::path& dataDir) {
  DataFolderLock lock;
#ifdef __EMSCRIPTEN__
  // A page has its folder to itself: the page's own start-up holds the browser's lock across tabs.
  (void)dataDir;
  lock.outcome_ = Outcome::Held;
  return lock;
#else
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  const std::filesystem::path file = dataDir / kFileName;
  // Non-blocking: a FIFO of that name must not hold the start up. A lock file that cannot be written (its
  // folder made read-only) still takes a lock when it can be read.
  constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
    fd = ::open(file.c_str(), O_RDONLY | kFlags);
  if (fd < 0) {
    lock.problem_ = "cannot open " + file.string() + ": " + std::strerror(errno);
    return lock;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    lock.problem_ = file.string() + " is not a regular file";
    return lock;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      lock.outcome_ = Outcome::TakenByAnother;
      lock.holder_ = ReadHolder(fd);
    } else {
      lock.problem_ = "cannot lock " + file.string() + ": " + std::strerror(error);
    }
    ::close(fd);
    return lock;
  }
  WriteHolder(fd);
  lock.fd_ = fd;
  lock.outcome_ = Outcome::Held;
  return lock;
#endif
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      outcome_(other.outcome_),
      holder_(std::move(other.holder_)),
      problem_(std::move(other.problem_)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    outcome_ = other.outcome_;
    holder_ = std::move(other.holder_);
    problem_ = std::move(other.problem_);
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  // Closing lets go of the lock. The file stays: removing it could let a third copy lock a new file of the
  // same name while a second still waits on the old one.
  if (fd_ >= 0) ::close(fd_);
}

std::string DataFolderLock::TakenLine(const std::filesystem::path& dataDir) const {
  return "another copy of Duovex" +
         (holder_ ? " (process " + std::to_string(*holder_) + ")" : std::string()) + " is using " +
         dataDir.string();
}

}  // namespace platform
