/*
 * Opens a file, checks through the open descriptor that it is a regular file within the cap, then
 * reads it to its end. Because fstat asks about the descriptor and not the path, the checks
 * concern the very file that is read, even if the name comes to mean another one meanwhile.
 * FileDescriptor closes it on every return.
 */
#include "engine/core/data_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<std::string> ReadDataFile(const std::filesystem::path& file, std::string& error,
                                        std::size_t maxBytes) {
  // Non-blocking: opening a FIFO for reading waits for a writer otherwise. Regular files ignore the flag.
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file";
    return std::nullopt;
  }
  const auto tooLarge = [&] { error = "is larger than " + std::to_string(maxBytes) + " bytes"; };
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    tooLarge();
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t filled = 0;
  // The file may change while it is read: read until it ends, but never past the cap.
  while (true) {
    // A full buffer does not prove the end of the file, so it grows until read returns 0: a
    // 10-byte file fills 10 bytes, grows to 4106, and the next read ends the loop.
    if (filled == bytes.size()) {
      if (bytes.size() > maxBytes) {
        tooLarge();
        return std::nullopt;
      }
      bytes.resize(bytes.size() + 4096);
    }
    const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    // A signal came before any byte was read; filled is unchanged, so the same read is tried
    // again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = std::strerror(errno);
      return std::nullopt;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  // The last growth may have let up to 4096 bytes past the cap, so the true length is checked once
  // more.
  if (bytes.size() > maxBytes) {
    tooLarge();
    return std::nullopt;
  }
  return bytes;
}

}  // namespace engine
