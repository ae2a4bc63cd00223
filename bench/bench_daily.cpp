// The making of the daily challenge's level, day by day, as the game makes it when the daily control is
// pressed: a year of days from 2027-01-01 on the shipped board. The time per day varies with how many
// candidates a day draws before one is in the band, so the run reports its median and its worst beside the
// mean (counters in seconds); run it on one core (taskset -c N).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/log.hpp"
#include "game/daily/daily_date.hpp"
#include "game/daily/daily_level.hpp"
#include "scene/scene_values.hpp"

namespace {

using namespace Vessik::Duovex;

constexpr int kDays = 365;

void BM_DailyLevelOfAYearOfDays(benchmark::State& state) {
  engine::Log log;
  const SceneValues values = LoadSceneValues(std::filesystem::path(DUOVEX_ASSETS_DIR) / "scene.json", log);
  const BoardGeometry geometry = BoardGeometry::FromScene(BoardNumbersOf(values));
  const int first = *ParseDayText("2027-01-01");
  std::vector<double> seconds;
  for (auto _ : state) {
    for (int day = first; day < first + kDays; ++day) {
      const auto started = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(MakeDailyLevel(geometry, day).inBand);
      seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
  }
  std::sort(seconds.begin(), seconds.end());
  state.counters["median_s_per_day"] = seconds[seconds.size() / 2];
  state.counters["worst_s_per_day"] = seconds.back();
  state.counters["mean_s_per_day"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kDays),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_DailyLevelOfAYearOfDays)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
