// What a drawn frame asks of the renderer, at a phone's 390 x 844: the draw calls, the batches (runs of one
// texture and blend mode), the triangles, and the pixels covered and blended as shares of the screen, for
// the menu, a quiet board, a board in the middle of its outcome and level 1199 (the busiest). The figures
// are counted from the frame's calls and do not depend on the machine; the time is the software
// renderer's, drawing the frame offscreen again and again.
//
//   bench_drawn_frame [--benchmark_format=json]    (tools/perf_table.sh reads the counters)

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/desktop/prefs_command.hpp"
#include "app/desktop/script.hpp"
#include "app/desktop/script_actions.hpp"
#include "engine/core/log.hpp"
#include "platform/sdl/offscreen_target.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "scene/fonts.hpp"
#include "scene/game_session.hpp"
#include "temp_dir.hpp"

namespace {

struct Scene {
  const char* name;
  const char* script;  // frames from the start, as `duovex --script` takes them
  int frames;          // the frame drawn is the last of these
  int level;           // the level played (0: the first)
};

// The menu settled after its entrance; the first board resting before its first tap; the same board 13
// frames into its clear (the flash, the sparks and the check); level 1199 resting before its first tap.
constexpr Scene kScenes[] = {{"menu", "", 90, 0},
                             {"quiet board", "0 play\n", 100, 0},
                             {"board mid-outcome", "0 play\n71 tap\n", 88, 0},
                             {"level 1199", "0 play\n", 100, 1199}};

constexpr int kWidth = 390;
constexpr int kHeight = 844;

void BM_DrawnFrame(benchmark::State& state) {
  const Scene& scene = kScenes[state.range(0)];
  state.SetLabel(scene.name);
  bench::TempDir dir;
  std::ostringstream quiet;
  if (scene.level > 0 && Vessik::Duovex::RunPrefsCommand({"set", "LEVEL_PLAYED", std::to_string(scene.level)},
                                                         dir.path, quiet, quiet) != 0) {
    state.SkipWithError("cannot set the level played");
    return;
  }
  engine::Log log;
  Vessik::Duovex::SessionOptions so;
  so.assetsDir = DUOVEX_ASSETS_DIR;
  so.dataDir = dir.path;
  so.screenSize = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
  std::string error;
  auto session = Vessik::Duovex::GameSession::Create(so, log, error);
  auto target = platform::OffscreenTarget::Create(kWidth, kHeight, error);
  if (!session || !target) {
    state.SkipWithError(error.c_str());
    return;
  }
  platform::SceneRenderer renderer(target->renderer(), DUOVEX_ASSETS_DIR, log,
                                   &Vessik::Duovex::MakeFontLibrary);
  renderer.CountFrames(true);
  const Vessik::Duovex::ScriptParse script = Vessik::Duovex::ParseScript(scene.script, scene.name);
  Vessik::Duovex::ScriptPlayer player(script, quiet);
  engine::World& world = session->world();
  const float step = world.time().fixedDeltaTime;
  for (int frame = 0; frame < scene.frames; ++frame) {
    player.BeforeFrame(frame, *session);
    if (frame + 1 == scene.frames) world.SetDrawCallback([&] { renderer.Draw(world); });
    session->Frame(step);
  }
  world.SetDrawCallback(nullptr);
  // As a window draws it frame after frame: the panels that stay the same (the banner) from their pictures,
  // which the second frame that draws them the same makes.
  renderer.Draw(world);
  renderer.Draw(world);
  const platform::FrameStats stats = renderer.stats();
  for (auto _ : state) renderer.Draw(world);
  state.counters["calls"] = stats.calls;
  state.counters["batches"] = stats.batches;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["covered_screens"] = stats.coveredScreens();
  state.counters["blended_screens"] = stats.blendedScreens();
  session->Quit();
}
BENCHMARK(BM_DrawnFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
