// The long-run soak: the autoplay bot plays BOARDS boards (default 10,000) in one process, headless, with a
// real store and events file in a fresh data folder. Prints the resident memory at every tenth of the run and
// the game-logic time of the frames (one World::Frame each); exits 1 when the memory grew by more than 1 MiB
// after the 10% mark or a frame took longer than 16 ms. Run through tools/soak.sh.
//   bench_soak [BOARDS]
#include <malloc.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/autoplay.hpp"
#include "app/levels_replay.hpp"
#include "engine/core/log.hpp"
#include "scene/game_session.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr long kMaxGrowthBytes = 1 << 20;
constexpr double kFrameBudgetMs = 16.0;

// The game thread's own processor time: the game logic's cost, without the time another process on a busy
// machine took the processor away.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// What the process really holds: freed memory goes back to the system first, so that the allocator keeping
// the peak of the hardest levels' solver work (levels past 1000) does not read as growth.
long ResidentBytes() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Vessik::Duovex;
  const int boards = argc > 1 ? std::max(10, std::atoi(argv[1])) : 10000;
  std::string pattern = (std::filesystem::temp_directory_path() / "duovex-soak-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 2;
  const std::filesystem::path data = pattern;

  engine::Log log;
  SessionOptions options;
  options.assetsDir = DUOVEX_ASSETS_DIR;
  options.dataDir = data;
  std::string error;
  auto session = GameSession::Create(options, log, error);
  if (!session) {
    std::fprintf(stderr, "bench_soak: %s\n", error.c_str());
    return 2;
  }
  Autoplay bot(*session, MeasureGeometry(session->game(), session->sceneValues().dotColliderRadius), log);
  engine::World& world = session->world();

  // Frame times go into a histogram of 10 µs buckets made (and touched) up front, so that measuring adds
  // nothing to the memory being measured.
  constexpr double kBucketMs = 0.01;
  std::vector<long long> buckets(10000, 0);
  double slowestMs = 0.0;
  double slowestCpuMs = 0.0;
  long long framesOverBudget = 0;
  long long frames = 0;
  long residentAtTenth = 0;
  long highestAfterTenth = 0;
  int nextMark = 0;
  const auto started = Clock::now();
  for (long long frame = 0; bot.levelsCleared() + bot.levelsFailed() < boards; ++frame) {
    const int played = bot.levelsCleared() + bot.levelsFailed();
    if (played * 10 >= nextMark * boards) {
      const long resident = ResidentBytes();
      if (nextMark == 1) residentAtTenth = resident;
      if (nextMark >= 1) highestAfterTenth = std::max(highestAfterTenth, resident);
      std::printf("%3d%%: %d boards, resident %.2f MiB\n", nextMark * 10, played, resident / 1048576.0);
      ++nextMark;
    }
    bot.BeforeFrame(frame);
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuMs();
    world.Frame(world.time().fixedDeltaTime);
    const double cpuMs = ThreadCpuMs() - cpuStart;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    slowestMs = std::max(slowestMs, ms);
    slowestCpuMs = std::max(slowestCpuMs, cpuMs);
    if (ms > kFrameBudgetMs) ++framesOverBudget;
    ++buckets[std::min(buckets.size() - 1, static_cast<std::size_t>(ms / kBucketMs))];
    ++frames;
    bot.AfterFrame(frame);
  }
  highestAfterTenth = std::max(highestAfterTenth, ResidentBytes());
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  session->Quit();
  session.reset();
  std::filesystem::remove_all(data);

  const auto at = [&](double q) {
    long long seen = 0;
    for (std::size_t b = 0; b < buckets.size(); ++b) {
      seen += buckets[b];
      if (seen >= static_cast<long long>(q * static_cast<double>(frames))) return (b + 1) * kBucketMs;
    }
    return slowestMs;
  };
  const long growth = highestAfterTenth - residentAtTenth;
  std::printf("%d boards (%d cleared, %d failed) in %lld frames, %.1f s\n", boards, bot.levelsCleared(),
              bot.levelsFailed(), frames, seconds);
  std::printf(
      "frame game logic, wall clock: median under %.2f ms, 99.9%% under %.2f ms, slowest %.3f ms, %lld over "
      "%.0f ms\n",
      at(0.5), at(0.999), slowestMs, framesOverBudget, kFrameBudgetMs);
  std::printf("frame game logic, the thread's processor time: slowest %.3f ms (budget %.0f ms)\n",
              slowestCpuMs, kFrameBudgetMs);
  std::printf(
      "resident memory: %.2f MiB at 10%%, highest after it %.2f MiB (growth %+.1f KiB, allowed %ld KiB)\n",
      residentAtTenth / 1048576.0, highestAfterTenth / 1048576.0, growth / 1024.0, kMaxGrowthBytes / 1024);
  // The budget holds the processor time: a wall-clock outlier on a shared machine is counted, not failed.
  const bool ok = growth <= kMaxGrowthBytes && slowestCpuMs <= kFrameBudgetMs;
  std::printf("soak: %s\n", ok ? "passed" : "FAILED");
  return ok ? 0 : 1;
}
