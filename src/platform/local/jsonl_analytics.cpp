/*
 * Turns each event into one JSON line and gathers the lines in memory, so that the file is touched
 * when they are flushed or the buffer is full. A flush first checks the disk's room, then mends a
 * damaged end, then writes whole lines in blocks that fit the current file, rotating between
 * blocks. The descriptor, the tracked size and the waiting text must agree: text leaves memory
 * only once its whole block is written. A failure sets a reason that stays until a later flush
 * succeeds; without a descriptor events are dropped instead of kept.
 */
#include "platform/local/jsonl_analytics.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::optional<DiskSpace> SystemDiskSpace(const fs::path& folder) {
  // The parent of a bare file name is an empty path, which statvfs would refuse, so the current
  // folder is asked instead.
  struct statvfs info {};
  if (::statvfs(folder.empty() ? "." : folder.c_str(), &info) != 0) return std::nullopt;
  return DiskSpace{static_cast<std::uintmax_t>(info.f_blocks) * info.f_frsize,
                   static_cast<std::uintmax_t>(info.f_bavail) * info.f_frsize};
}

// Opens the file to append to it (and to read its last line back): a regular file only, and without
// waiting on a FIFO of its name.
int OpenToAppend(const fs::path& file, std::string& error) {
  // O_APPEND puts each write at the file's present end, so after a truncation the next line lands
  // there without a seek.
  const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  if (fd < 0) {
    error = "cannot open " + file.string() + ": " + std::strerror(errno);
    return -1;
  }
  struct stat info {};
  // The check is on the open descriptor, not on the path, so it holds for the very file that will
  // be written.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    error = file.string() + " is not a regular file";
    return -1;
  }
  return fd;
}

// A missing file counts as 0 bytes, which lets the constructor add up the numbered files without
// asking which exist.
std::uintmax_t SizeOf(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  return ec ? 0 : size;
}

std::string KiB(std::uintmax_t bytes) { return std::to_string(bytes / 1024) + " KiB"; }

}  // namespace

JsonlAnalytics::JsonlAnalytics(const fs::path& file, engine::Log* log, EventBudget budget, DiskProbe probe)
    : file_(file),
      log_(log),
      budget_(budget),
      probe_(probe ? std::move(probe) : DiskProbe(&SystemDiskSpace)) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  std::uintmax_t total = budget_.maxBytes;
  if (const auto disk = probe_(file_.parent_path())) {
    total = std::min(total, static_cast<std::uintmax_t>(budget_.diskShare * static_cast<double>(disk->size)));
  }
  // The total is split evenly among the current file and the kept ones: on a disk of 2 MiB the
  // default share gives 512 KiB, so each of the four files gets 128 KiB.
  rotateBytes_ = std::max<std::uintmax_t>(total / (kKeptFiles + 1), 1);
  // Files left by an earlier run under a larger budget give way, the oldest first.
  std::uintmax_t used = SizeOf(file_);
  for (int n = 1; n <= kKeptFiles; ++n) used += SizeOf(Numbered(n));
  for (int n = kKeptFiles; n >= 1 && used > total; --n) {
    used -= SizeOf(Numbered(n));
    fs::remove(Numbered(n), ec);
  }
  std::string error;
  fd_ = OpenToAppend(file_, error);
  // Fail is not used here because its message says that events wait, while without a descriptor
  // LogEvent drops them.
  if (fd_ < 0) {
    Report("Analytics events: " + error + "; events are not kept in this run");
    failing_ = error;
    return;
  }
  size_ = SizeOf(file_);
  MendCutOffLine();
}

JsonlAnalytics::~JsonlAnalytics() {
  Flush();
  if (fd_ >= 0) ::close(fd_);
}

fs::path JsonlAnalytics::Numbered(int n) const { return fs::path(file_.native() + "." + std::to_string(n)); }

void JsonlAnalytics::Report(const std::string& line) {
  if (log_ != nullptr) log_->WriteError(line);
}

// Only the first reason of a run of failures is logged; later ones replace it silently until Flush
// clears it.
void JsonlAnalytics::Fail(std::string reason) {
  if (!failing_) {
    Report("Analytics events: " + reason + "; events wait (those past " + KiB(kMaxWaitingBytes) +
           " are dropped) until they can be written");
  }
  failing_ = std::move(reason);
}

// Searches backwards in chunks for the last line end and cuts the file just after it. With 10000
// bytes and the last line end at index 9000, the chunk starts at 5904, the match gives 3097, and
// the file is cut to 9001 bytes. A file without a line end is emptied. False means the file could
// not be read or cut.
bool JsonlAnalytics::MendCutOffLine() {
  if (size_ == 0) return true;
  std::array<char, 4096> chunk{};
  std::uintmax_t end = size_;
  while (end > 0) {
    const std::uintmax_t start = end > chunk.size() ? end - chunk.size() : 0;
    const ssize_t got = ::pread(fd_, chunk.data(), end - start, static_cast<off_t>(start));
    if (got != static_cast<ssize_t>(end - start)) return false;
    const auto* first = chunk.data();
    const auto last =
        std::find(std::make_reverse_iterator(first + (end - start)), std::make_reverse_iterator(first), '\n');
    // A base equal to the chunk's start means nothing was found; a line end in the very first byte
    // gives a base one further on.
    if (last.base() != first) {
      end = start + static_cast<std::uintmax_t>(last.base() - first);
      break;
    }
    end = start;
  }
  if (end == size_) return true;
  // The tail after the last line end is what a crash or a full disk cut off: not an event.
  if (::ftruncate(fd_, static_cast<off_t>(end)) != 0) return false;
  size_ = end;
  return true;
}

// The caller decides that rotation is due; only an empty file is refused here. The highest number
// moves first, so that no file is renamed onto one still to be moved.
void JsonlAnalytics::RotateIfDue() {
  if (size_ == 0) return;
  ::close(fd_);
  std::error_code ec;
  fs::remove(Numbered(kKeptFiles), ec);
  for (int n = kKeptFiles - 1; n >= 1; --n) fs::rename(Numbered(n), Numbered(n + 1), ec);
  fs::rename(file_, Numbered(1), ec);
  std::string error;
  fd_ = OpenToAppend(file_, error);
  size_ = 0;
  if (fd_ < 0) {
    Report("Analytics events: " + error + "; events are not kept in the rest of this run");
    failing_ = error;
  }
}

std::optional<std::string> JsonlAnalytics::RoomProblem() {
  const auto disk = probe_(file_.parent_path());
  // The waiting bytes count too, so that the reserve is still whole after they are written. A disk
  // that cannot be measured never holds events back.
  if (!disk || disk->available >= budget_.reserveBytes + waiting_.size()) return std::nullopt;
  return "the disk is nearly full (" + KiB(disk->available) + " free, " + KiB(budget_.reserveBytes) +
         " of it kept for the saved progress)";
}

bool JsonlAnalytics::LogEvent(std::string_view name, std::string_view parameter, double value) {
  if (fd_ < 0) {
    ++dropped_;
    return false;
  }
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
  // While writing fails no flush is tried from here; the next call of Flush does that.
  if (!failing_ && waiting_.size() + text.size() > kMaxWaitingBytes) Flush();
  if (waiting_.size() + text.size() > kMaxWaitingBytes) {
    // The event has already taken its sequence number, so the gap in the file shows the loss.
    ++dropped_;
    return false;
  }
  waiting_ += text;
  return !failing_;
}

void JsonlAnalytics::Flush() {
  if (fd_ < 0 || waiting_.empty()) return;
  if (auto problem = RoomProblem()) {
    Fail(std::move(*problem));
    return;
  }
  // After a failure part of a line may still be in the file; appending to it would spoil the next
  // event too.
  if (failing_ && !MendCutOffLine()) return;
  while (!waiting_.empty() && fd_ >= 0) {
    // Whole lines only, as many as the current file's part of the budget takes (one at least).
    std::size_t take = waiting_.find('\n') + 1;
    // An empty file takes a line of whatever length, so one longer than rotateBytes_ is still
    // written.
    if (size_ > 0 && size_ + take > rotateBytes_) {
      RotateIfDue();
      if (fd_ < 0) return;
    }
    // With a limit of 1000, a size of 700 and lines of 120 bytes, two lines fit (940) and the
    // third (1060) waits for the next pass, which rotates.
    for (std::size_t next;
         take < waiting_.size() && size_ + (next = waiting_.find('\n', take) + 1) <= rotateBytes_;)
      take = next;
    std::size_t written = 0;
    while (written < take) {
      const ssize_t n = ::write(fd_, waiting_.data() + written, take - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const std::string reason = n < 0 ? std::strerror(errno) : "nothing written";
        // What reached the file of this block goes again, so that no line stays cut off.
        if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) size_ += written;
        Fail("cannot write " + file_.string() + ": " + reason);
        return;
      }
      written += static_cast<std::size_t>(n);
    }
    size_ += take;
    waiting_.erase(0, take);
  }
  if (failing_ && fd_ >= 0) {
    Report("Analytics events: written again to " + file_.string() +
           (dropped_ > 0 ? " (" + std::to_string(dropped_) + " events were dropped meanwhile)" : ""));
    failing_.reset();
    dropped_ = 0;
  }
}

bool JsonlAnalytics::DiskIsShort() {
  const auto disk = probe_(file_.parent_path());
  return disk && disk->available < budget_.reserveBytes;
}

// One file goes per call, so a store can try to save again after each.
bool JsonlAnalytics::DropOldestFile() {
  std::error_code ec;
  for (int n = kKeptFiles; n >= 1; --n) {
    if (!fs::exists(Numbered(n), ec)) continue;
    if (!fs::remove(Numbered(n), ec)) return false;
    Report("Analytics events: removed " + Numbered(n).string() + " to make room for the saved progress");
    return true;
  }
  // The current file is emptied through its descriptor, which stays usable for the next lines.
  if (fd_ < 0 || size_ == 0 || ::ftruncate(fd_, 0) != 0) return false;
  size_ = 0;
  Report("Analytics events: emptied " + file_.string() + " to make room for the saved progress");
  return true;
}

}  // namespace platform
