// A process killed at any moment, also in the middle of a flush, leaves the last completed flush intact.
//
// A writer child loops: set every key to the same counter, Flush, then report the counter on a pipe. The
// parent waits for a random number of reports (none: the kill may land in start-up or the first flush), then
// kills it with SIGKILL after a random fraction of a few milliseconds, reopens the store and checks that the
// keys agree (no torn flush), that nothing reported as flushed was lost, and that the file is never found
// corrupt. Counting reports rather than only waiting makes the rounds flush however loaded the machine is.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "support/temp_dir.hpp"

namespace platform {
namespace {

using platform::SqliteStore;

constexpr int kRounds = 40;
constexpr int kKeyCount = 6;
constexpr int kMaxReportsBeforeKill = 3;
constexpr int kMaxDelayUs = 4000;  // about a flush: it also folds the journal back, a few syncs more

std::string Key(int i) { return "key" + std::to_string(i); }

// Long enough to spread one flush over several pages, so that a torn write would show.
std::string Padding(std::int32_t counter) {
  return std::string(9000, static_cast<char>('a' + counter % 26)) + std::to_string(counter);
}

// Runs in the child; never returns. Exit codes tell the parent what went wrong before the kill.
[[noreturn]] void RunWriter(const std::filesystem::path& dir, int reportFd) {
  engine::Log log;
  auto store = SqliteStore::Open(dir, log);
  if (!store) _exit(3);
  std::int32_t counter = store->GetInt(Key(0), 0);
  for (;;) {
    ++counter;
    for (int i = 0; i < kKeyCount; ++i) store->SetInt(Key(i), counter);
    store->SetString("padding", Padding(counter));
    if (!store->Flush()) _exit(4);
    if (write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(5);
  }
}

// Reads from the child's pipe until `bytes` holds `reports` whole counters or the pipe ends.
void ReadReports(int readFd, std::size_t reports, std::string& bytes) {
  char buffer[4096];
  ssize_t got;
  while (bytes.size() < reports * sizeof(std::int32_t) && (got = read(readFd, buffer, sizeof buffer)) > 0)
    bytes.append(buffer, static_cast<std::size_t>(got));
}

// Everything the child reported (after `bytes`, read earlier); the last whole counter, or `fallback` when it
// reported none.
std::int32_t LastReported(int readFd, std::string bytes, std::int32_t fallback) {
  ReadReports(readFd, SIZE_MAX / sizeof(std::int32_t), bytes);
  if (bytes.size() < sizeof(std::int32_t)) return fallback;
  std::int32_t last;
  std::memcpy(&last, bytes.data() + (bytes.size() / sizeof last - 1) * sizeof last, sizeof last);
  return last;
}

TEST(StoreCrashTest, KilledWriterNeverLeavesATornOrLostFlush) {
  support::TempDir dir;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> reportsBeforeKill(0, kMaxReportsBeforeKill);
  std::uniform_int_distribution<int> delayUs(0, kMaxDelayUs);

  std::int32_t flushed = 0;  // the highest counter the child reported as flushed, over all rounds
  int roundsWithProgress = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunWriter(dir.path(), fds[1]);
    }
    close(fds[1]);
    std::string reportedBytes;
    ReadReports(fds[0], static_cast<std::size_t>(reportsBeforeKill(random)), reportedBytes);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with exit code " << WEXITSTATUS(status);
    const std::int32_t reported = LastReported(fds[0], std::move(reportedBytes), flushed);
    close(fds[0]);
    if (reported > flushed) ++roundsWithProgress;

    engine::Log log;
    engine::LogCapture capture(log);
    auto store = SqliteStore::Open(dir.path(), log);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(capture.errors().empty()) << capture.errors().front();
    const std::int32_t value = store->GetInt(Key(0), 0);
    for (int i = 1; i < kKeyCount; ++i)
      ASSERT_EQ(store->GetInt(Key(i), 0), value) << "torn flush at " << Key(i);
    if (value > 0) {
      ASSERT_TRUE(store->GetString("padding", "") == Padding(value)) << "torn flush in the long text";
    }
    ASSERT_GE(value, reported) << "a flush reported as done was lost";
    flushed = std::max(flushed, value);
  }
  // The rounds must have exercised real flushes, not only kills during start-up.
  EXPECT_GT(roundsWithProgress, kRounds / 4);
}

}  // namespace
}  // namespace platform
