// Cost of the board: one whole frame of the world while a pair of dots is in flight, and one rebuild (the
// restart after an outcome: CleanMemory, CleanDots, CreateGame, OnclickedPlay, then the frame that removes
// the old dots). The heap counter (allocation_counter.hpp) is this benchmark's own and shows the heap
// allocations per frame in flight, which should be none.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "game/game_manager.hpp"
#include "game/level.hpp"
#include "scene/board_scene.hpp"
#include "scene/scene_values.hpp"

#include "allocation_counter.hpp"

namespace {

using Vessik::Duovex::GameManager;
using Vessik::Duovex::Level;

// A busy board: `onRim` dots on each rim, `queued` in each queue, rims turning (incremental, 4 s a turn).
struct BenchBoard {
  BenchBoard(int onRim, int queued, float speed) : world(log, store) {
    auto level = std::make_shared<Level>();
    level->levelNumber = 1;
    level->rotateDelay = 4.0f;
    level->rotateLoopType = 2;
    level->ratioRotationSpeedTOP = 1.0f;
    level->ratioRotationSpeedBOTTOM = 1.5f;
    level->DotsOnTop = onRim;
    level->DotsOnBtm = onRim;
    level->DotsToTopList = queued;
    level->DotsToBtmList = queued;
    Vessik::Duovex::SceneValues values;
    values.speed = speed;
    world.BeginLoad();
    game = Vessik::Duovex::BuildBoardScene(world, values, {level}, nullptr).gameManager;
    world.EndLoad();
    world.StartPending();
    game->isGaming = true;
    game->OnclickedPlay();
  }
  void Frame() { world.Frame(world.time().fixedDeltaTime); }

  engine::Log log;
  engine::MemoryStore store;
  engine::World world;
  GameManager* game = nullptr;
};

void BM_FrameWithPairInFlight(benchmark::State& state) {
  // So slow that the pair is still far from the rims after many millions of frames.
  BenchBoard b(static_cast<int>(state.range(0)), 20, 1e-6f);
  for (int i = 0; i < 60; ++i) b.Frame();
  b.world.input().RecordPointerDown({540.0f, 960.0f});
  b.Frame();
  b.Frame();
  for (int i = 0; i < 60; ++i) b.Frame();  // let the buffers grow and the queue slide finish
  if (b.game->canShoot || b.game->isGameOver) state.SkipWithError("no pair in flight");

  const long long before = bench::AllocationsSoFar();
  for (auto _ : state) b.Frame();
  const long long allocations = bench::AllocationsSoFar() - before;
  if (b.game->canShoot || b.game->isGameOver) state.SkipWithError("the pair landed during the measurement");
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["dots_per_rim"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithPairInFlight)->Arg(4)->Arg(16);

void BM_Rebuild(benchmark::State& state) {
  BenchBoard b(static_cast<int>(state.range(0)), 20, 40.0f);
  b.Frame();
  const long long before = bench::AllocationsSoFar();
  for (auto _ : state) {
    GameManager& g = *b.game;
    g.CleanMemory();
    g.CleanDots();
    g.CreateGame();
    g.OnclickedPlay();
    b.Frame();  // the old board's dots go at the end of this frame
  }
  const long long allocations = bench::AllocationsSoFar() - before;
  state.counters["allocs_per_rebuild"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["dots"] = static_cast<double>(2 * (state.range(0) + 20));
}
BENCHMARK(BM_Rebuild)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
