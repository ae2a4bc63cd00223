// Cost of one physics step of a full board: 60 dot colliders, most of them turning on two rims, some queued
// (disabled) and two in flight as triggers. Reports the heap calls made per step, which must be zero once the
// buffers have grown. The rim dots are either placed one by one at every step, or held in two turning frames
// as the world holds the dots of a rim.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/physics.hpp"

#include "allocation_counter.hpp"

namespace {

constexpr int kColliders = 60;
constexpr int kQueued = 10;  // disabled, standing in the queues
constexpr int kFlying = 2;   // triggers crossing the board
constexpr int kOnRims = kColliders - kQueued - kFlying;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kDotRadius = 0.18f;
constexpr float kRimRadius = 1.6f;
constexpr float kRimCentreY = 2.6f;

struct Board {
  engine::PhysicsWorld world;
  std::vector<engine::ColliderId> rimDots;
  std::vector<engine::ColliderId> flying;
  engine::FrameId rims[2];
  bool held = false;
  int step = 0;

  explicit Board(bool heldInFrames) : held(heldInFrames) {
    for (int i = 0; i < kOnRims; ++i) {
      rimDots.push_back(
          world.CreateCircle(static_cast<std::uintptr_t>(i), kDotRadius, RimPosition(i, 0), false, true));
    }
    if (held) {
      rims[0] = world.CreateFrame();
      rims[1] = world.CreateFrame();
      world.SetFramePose(rims[0], {0.0f, kRimCentreY}, 0.0f);
      world.SetFramePose(rims[1], {0.0f, -kRimCentreY}, 0.0f);
      for (int i = 0; i < kOnRims; ++i) {
        const bool top = i % 2 == 0;
        const engine::Vec2 at = RimPosition(i, 0);
        world.HoldInFrame(rimDots[static_cast<std::size_t>(i)], rims[top ? 0 : 1],
                          {at.x, at.y - (top ? kRimCentreY : -kRimCentreY)});
      }
    }
    for (int i = 0; i < kQueued; ++i) {
      world.CreateCircle(static_cast<std::uintptr_t>(100 + i), kDotRadius,
                         {0.0f, -1.0f + 0.4f * static_cast<float>(i % 5)}, false, false);
    }
    for (int i = 0; i < kFlying; ++i) {
      flying.push_back(
          world.CreateCircle(static_cast<std::uintptr_t>(200 + i), kDotRadius, {0, 0}, true, true));
    }
  }

  // Dots spread over the two rims, which turn in opposite directions.
  static engine::Vec2 RimPosition(int dot, int step) {
    const bool top = dot % 2 == 0;
    const float slot = static_cast<float>(dot / 2) * (6.2831853f / (kOnRims / 2));
    const float turn = static_cast<float>(step) * 0.03f * (top ? 1.0f : -1.0f);
    const float y = top ? kRimCentreY : -kRimCentreY;
    return {kRimRadius * std::cos(slot + turn), y + kRimRadius * std::sin(slot + turn)};
  }

  // One fixed step as the game runs it: sync every position, then step.
  void Advance(bool rimsTurn) {
    ++step;
    if (rimsTurn && held) {
      const float turn = static_cast<float>(step) * 0.03f;
      world.SetFramePose(rims[0], {0.0f, kRimCentreY}, turn);
      world.SetFramePose(rims[1], {0.0f, -kRimCentreY}, -turn);
    } else if (rimsTurn) {
      for (int i = 0; i < kOnRims; ++i)
        world.SetPosition(rimDots[static_cast<std::size_t>(i)], RimPosition(i, step));
    }
    // The flying dots go up and down through the rims, so begins keep arising.
    const float y = 4.5f * std::sin(static_cast<float>(step) * 0.05f);
    world.SetPosition(flying[0], {0.0f, y});
    world.SetPosition(flying[1], {0.0f, -y});
    world.Step(kDt);
  }
};

void Run(benchmark::State& state, bool rimsTurn, bool held = false) {
  Board board(held);
  for (int i = 0; i < 600; ++i) board.Advance(rimsTurn);  // grow every buffer first
  std::size_t begins = 0;
  const std::uint64_t heapBefore = bench::AllocationsSoFar();
  for (auto _ : state) {
    board.Advance(rimsTurn);
    begins += board.world.Contacts().size();
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["heap_calls_per_step"] = static_cast<double>(bench::AllocationsSoFar() - heapBefore) / steps;
  state.counters["begins_per_step"] = static_cast<double>(begins) / steps;
}

void BM_StepTurningBoard(benchmark::State& state) { Run(state, true); }
void BM_StepRestingBoard(benchmark::State& state) { Run(state, false); }
void BM_StepTurningFrames(benchmark::State& state) { Run(state, true, true); }

BENCHMARK(BM_StepTurningBoard);
BENCHMARK(BM_StepRestingBoard);
BENCHMARK(BM_StepTurningFrames);

}  // namespace

BENCHMARK_MAIN();
