// Heap allocations of the whole game's frames, headless, while the autoplay bot clears level after level
// with the solver's taps: every frame of play (shots started, flying and landing included) should allocate
// nothing once the first levels have grown the buffers. The outcome (flash, teardown, the next board) is
// counted apart: building a board makes its nodes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/autoplay.hpp"
#include "app/levels_replay.hpp"
#include "engine/core/log.hpp"
#include "game/game_manager.hpp"
#include "scene/game_session.hpp"

#include "allocation_counter.hpp"

namespace {

using Vessik::Duovex::Autoplay;
using Vessik::Duovex::GameSession;

// Tallies one kind of frame. The worst single frame is kept beside the sum so that a low mean
// cannot hide a spike: Add(0), Add(3), Add(1) leaves frames 3, allocations 4, withAllocations 2
// and most 3.
struct FrameTally {
  long long frames = 0;
  long long withAllocations = 0;
  long long allocations = 0;
  long long most = 0;
  void Add(long long n) {
    ++frames;
    allocations += n;
    if (n > 0) ++withAllocations;
    most = std::max(most, n);
  }
};

void BM_GameFrames(benchmark::State& state) {
  const int warmLevels = 3;
  const int measuredLevels = static_cast<int>(state.range(0));
  // mkdtemp writes the folder's name over the X's, so this must be a writable array, and dir
  // points into it.
  char dirTemplate[] = "/tmp/duovex-bench-XXXXXX";
  const char* dir = mkdtemp(dirTemplate);
  if (dir == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  engine::Log log;
  Vessik::Duovex::SessionOptions options;
  options.assetsDir = DUOVEX_ASSETS_DIR;
  options.dataDir = dir;
  std::string error;
  std::unique_ptr<GameSession> session = GameSession::Create(options, log, error);
  if (!session) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::World& world = session->world();
  Vessik::Duovex::GameManager& game = session->game();
  Autoplay bot(*session, Vessik::Duovex::MeasureGeometry(game, session->sceneValues().dotColliderRadius),
               log);
  const float step = world.time().fixedDeltaTime;

  FrameTally play;
  FrameTally shot;
  FrameTally outcome;
  long long frame = 0;
  const auto inPlay = [&game] { return game.isGaming && !game.isGameOver; };
  for (auto _ : state) {
    // Failed levels count too, so a bot that loses still moves the run towards its end: with 3
    // warm levels and 20 measured, the loop stops at 23.
    while (bot.levelsCleared() + bot.levelsFailed() < warmLevels + measuredLevels) {
      bot.BeforeFrame(frame);
      const bool playingBefore = inPlay();
      const bool shotBefore = !game.canShoot;
      // The counter is read right around world.Frame, which keeps the bot's own allocations in
      // BeforeFrame and AfterFrame out of the tally.
      const long long before = bench::AllocationsSoFar();
      world.Frame(step);
      const long long allocations = bench::AllocationsSoFar() - before;
      const bool measured = bot.levelsCleared() + bot.levelsFailed() >= warmLevels;
      bot.AfterFrame(frame);
      ++frame;
      if (!measured) continue;
      // Play must hold on both sides of the frame; one that enters or leaves play counts as
      // outcome.
      if (playingBefore && inPlay()) {
        play.Add(allocations);
        // Shot frames are a subset of play. Testing canShoot before and after catches the launch
        // (true, then false) as well as the landing (false, then true).
        if (shotBefore || !game.canShoot) shot.Add(allocations);
      } else {
        outcome.Add(allocations);
      }
    }
  }
  // The session uses the folder as its data directory, so it is ended before the folder is
  // removed; the error code keeps a failed removal from throwing.
  session->Quit();
  session.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);

  const auto perFrame = [](const FrameTally& t) {
    return t.frames > 0 ? static_cast<double>(t.allocations) / static_cast<double>(t.frames) : 0.0;
  };
  state.counters["levels"] = measuredLevels;
  state.counters["play_frames"] = static_cast<double>(play.frames);
  state.counters["play_allocs_per_frame"] = perFrame(play);
  state.counters["play_frames_allocating"] = static_cast<double>(play.withAllocations);
  state.counters["play_allocs_max"] = static_cast<double>(play.most);
  state.counters["shot_frames"] = static_cast<double>(shot.frames);
  state.counters["shot_allocs_per_frame"] = perFrame(shot);
  state.counters["outcome_frames"] = static_cast<double>(outcome.frames);
  state.counters["outcome_frames_allocating"] = static_cast<double>(outcome.withAllocations);
  state.counters["outcome_allocs_per_level"] =
      static_cast<double>(outcome.allocations) / static_cast<double>(measuredLevels);
}
// One iteration plays all the levels; a second would find the count already reached and only halve
// the reported time.
BENCHMARK(BM_GameFrames)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
