#pragma once
// Runs a piece of a test in a child process that sees a folder read-only, as a read-only mount or a folder
// without write permission would be. Root is not bound by permissions: for root the child makes a read-only
// bind mount of the folder in a mount namespace of its own; others lose the write permission meanwhile.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace support {

// A result of InReadOnlyFolder() starting with this means the folder could not be made read-only here.
inline constexpr const char* kNoReadOnlyFolder = "no read-only folder here: ";

// Runs `body` in a child that sees `folder` (and everything in it) read-only, and returns the text it
// returns.
inline std::string InReadOnlyFolder(const std::filesystem::path& folder,
                                    const std::function<std::string()>& body) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::string(kNoReadOnlyFolder) + "pipe";
  const bool root = ::geteuid() == 0;
  struct stat before {};
  ::stat(folder.c_str(), &before);
  if (!root) ::chmod(folder.c_str(), before.st_mode & 0555);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::string result;
    if (root &&
        (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
         ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
         ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)) {
      result = std::string(kNoReadOnlyFolder) + std::strerror(errno);
    } else {
      result = body();
    }
    std::size_t sent = 0;
    while (sent < result.size()) {
      const ssize_t n = ::write(pipeEnds[1], result.data() + sent, result.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    result.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  if (!root) ::chmod(folder.c_str(), before.st_mode);
  if (child < 0) return std::string(kNoReadOnlyFolder) + "fork";
  return result;
}

}  // namespace support
