// Cost of the solver on the authored levels: the bot's solve of a level (the taps only) and the level tools'
// assessment of one (taps, windows, plan and the default player's chance, as verify and generate take it),
// over every twentieth level of the table, so that easy and hard levels both count; items are levels.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/desktop/levels_verify.hpp"
#include "engine/core/log.hpp"
#include "game/level_manager.hpp"
#include "game/solver/assessment.hpp"
#include "scene/scene_values.hpp"

namespace {

using namespace Vessik::Duovex;

struct Table {
  Table() {
    engine::Log log;
    const SceneValues values = LoadSceneValues(std::filesystem::path(DUOVEX_ASSETS_DIR) / "scene.json", log);
    geometry = LiveGeometry(values);
    const std::vector<std::shared_ptr<Level>> all =
        LoadLevelTable(std::filesystem::path(DUOVEX_ASSETS_DIR) / "levels.tsv", log);
    for (std::size_t i = 0; i < all.size(); i += 20) {
      if (all[i]) levels.push_back({static_cast<int>(i) + 1, *all[i]});
    }
  }
  struct Numbered {
    int number;
    Level level;
  };
  BoardGeometry geometry;
  std::vector<Numbered> levels;
};

const Table& Levels() {
  static const Table table;
  return table;
}

void BM_BotSolvesALevel(benchmark::State& state) {
  const Table& t = Levels();
  for (auto _ : state) {
    for (const Table::Numbered& l : t.levels) {
      LevelModel model(t.geometry, l.level);
      benchmark::DoNotOptimize(SolveLevel(model, l.number).cleared);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(t.levels.size()));
}
BENCHMARK(BM_BotSolvesALevel)->Unit(benchmark::kMillisecond);

void BM_ToolsAssessALevel(benchmark::State& state) {
  const Table& t = Levels();
  for (auto _ : state) {
    for (const Table::Numbered& l : t.levels) {
      benchmark::DoNotOptimize(
          AssessLevel(t.geometry, l.level, l.number, {}, true, OddsFor::DefaultPlayer).fair);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(t.levels.size()));
}
BENCHMARK(BM_ToolsAssessALevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
