// Frames of the main menu's entrance choreography, drawn offscreen or not, with the heap allocations each
// frame makes once the entrance has run once (its labels, pictures and tween slots are then in place).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "allocation_counter.hpp"
#include "engine/core/log.hpp"
#include "platform/sdl/offscreen_target.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "scene/fonts.hpp"
#include "scene/game_session.hpp"
#include "ui/main_ui_controller.hpp"

namespace {

// The entrance lasts 1.0 + 0.1 * (4 - 1) s: 78 frames.
constexpr int kEntranceFrames = 78;

void BM_MenuEntranceFrame(benchmark::State& state) {
  engine::Log log;
  std::string pattern = (std::filesystem::temp_directory_path() / "duovex-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  Vessik::Duovex::SessionOptions so;
  so.assetsDir = DUOVEX_ASSETS_DIR;
  so.dataDir = pattern;
  so.screenSize = {540.0f, 960.0f};
  std::string error;
  auto session = Vessik::Duovex::GameSession::Create(so, log, error);
  auto target = platform::OffscreenTarget::Create(540, 960, error);
  if (!session || !target) {
    state.SkipWithError(error.c_str());
    return;
  }
  platform::SceneRenderer renderer(target->renderer(), DUOVEX_ASSETS_DIR, log,
                                   &Vessik::Duovex::MakeFontLibrary);
  engine::World& world = session->world();
  if (state.range(0) == 1) world.SetDrawCallback([&] { renderer.Draw(world); });
  for (int i = 0; i < kEntranceFrames + 2; ++i) world.Frame(1.0f / 60.0f);  // the first run

  long long frames = 0;
  long long allocations = 0;
  int inEntrance = kEntranceFrames;
  for (auto _ : state) {
    if (inEntrance == kEntranceFrames) {
      state.PauseTiming();
      Vessik::Duovex::MainUIController::Instance->DOAnimIN();  // a new entrance: its tweens are made here
      inEntrance = 0;
      state.ResumeTiming();
    }
    const long long before = bench::AllocationsSoFar();
    world.Frame(1.0f / 60.0f);
    allocations += bench::AllocationsSoFar() - before;
    ++frames;
    ++inEntrance;
  }
  world.SetDrawCallback(nullptr);
  state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_MenuEntranceFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
