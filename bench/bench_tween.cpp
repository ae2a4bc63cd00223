// Cost of one TweenManager::Update with endless yoyo tweens running (the rims of a board turn this way), and
// of rebuilding a set of tweens the way a level restart does. The heap counter (allocation_counter.hpp) is
// this benchmark's own, to show how many heap allocations one Update makes.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/tween/tween.hpp"

#include "allocation_counter.hpp"

namespace {

void StartYoyoTweens(engine::TweenManager& tweens, std::vector<float>& values) {
  for (float& v : values) {
    tweens
        .To(
            &v, [&v] { return v; }, [&v](float x) { v = x; }, 360.0f, 8.0f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
}

void BM_UpdateEndlessYoyo(benchmark::State& state) {
  engine::TweenManager tweens;
  std::vector<float> values(static_cast<std::size_t>(state.range(0)), 0.0f);
  StartYoyoTweens(tweens, values);
  tweens.Update(0.0f, 0.0f);  // start them all, outside the measurement

  const long long before = bench::AllocationsSoFar();
  for (auto _ : state) {
    tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
    benchmark::DoNotOptimize(values.data());
  }
  const long long allocations = bench::AllocationsSoFar() - before;
  state.counters["allocs_per_update"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["tweens"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_UpdateEndlessYoyo)->Arg(100)->Arg(1000);

// KillAll and recreate, as at every level restart: slots are reused, so only the callbacks allocate.
void BM_KillAllAndRecreate(benchmark::State& state) {
  engine::TweenManager tweens;
  std::vector<float> values(static_cast<std::size_t>(state.range(0)), 0.0f);
  StartYoyoTweens(tweens, values);
  tweens.Update(0.0f, 0.0f);
  for (auto _ : state) {
    tweens.KillAll();
    StartYoyoTweens(tweens, values);
    tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
  }
}
BENCHMARK(BM_KillAllAndRecreate)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
