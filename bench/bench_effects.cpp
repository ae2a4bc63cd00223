// Cost of the board's visual effects: one frame of play, world and drawing (offscreen, SDL's software
// renderer), with the effects switched off (the plain board) and with every effect running at once: a
// pair's trail, landing pops and ripples, a burst of sparks, the touched dots' pulse and marks, the
// check or cross, the shake, the boards leaving and arriving and the caption's zoom, all started again
// every 40 frames (a flash's 0.7 s) so none of them dies out. (The tapping hand shows only until the
// first tap, so never beside a trail; it is one picture.) The counting operator new below is this
// benchmark's own and shows the heap allocations per frame, which should be none.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/shape_layer.hpp"
#include "game/board_effects.hpp"
#include "game/dot_manager.hpp"
#include "game/game_manager.hpp"
#include "platform/sdl/offscreen_target.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "scene/fonts.hpp"
#include "scene/game_session.hpp"

#include "allocation_counter.hpp"
#include "temp_dir.hpp"

namespace {

using Vessik::Duovex::BoardEffects;
using Vessik::Duovex::DotManager;
using Vessik::Duovex::GameManager;

using bench::TempDir;

// A level-218 board in play (five queued and two fixed dots a side), drawn at 540 x 960.
struct DrawnBoard {
  explicit DrawnBoard(bool effects) {
    Vessik::Duovex::SessionOptions so;
    so.assetsDir = DUOVEX_ASSETS_DIR;
    so.dataDir = dir.path;
    so.screenSize = {540.0f, 960.0f};
    so.sceneOverrides = {"tmp_level=218", std::string("Effects.enabled=") + (effects ? "true" : "false")};
    std::string error;
    session = Vessik::Duovex::GameSession::Create(so, log, error);
    target = platform::OffscreenTarget::Create(540, 960, error);
    renderer = std::make_unique<platform::SceneRenderer>(target->renderer(), DUOVEX_ASSETS_DIR, log,
                                                         &Vessik::Duovex::MakeFontLibrary);
    session->world().SetDrawCallback([this] {
      const long long before = bench::AllocationsSoFar();
      renderer->Draw(session->world());
      drawAllocations += bench::AllocationsSoFar() - before;
    });
    session->StartPlay();
    fx = session->world().Find("Effects")->GetComponent<BoardEffects>();
  }
  ~DrawnBoard() { session->world().SetDrawCallback(nullptr); }

  // Starts every effect again, as the board's notices would.
  void Provoke(int round) {
    GameManager& g = session->game();
    engine::Node* top = g.CircleBorderTOP->childCount() > 0 ? g.CircleBorderTOP->GetChild(0) : nullptr;
    engine::Node* bottom =
        g.CircleBorderBOTTOM->childCount() > 0 ? g.CircleBorderBOTTOM->GetChild(0) : nullptr;
    if (top == nullptr || bottom == nullptr || g.DotsTop.empty() || g.DotsBottom.empty()) return;
    DotManager* a = top->GetComponent<DotManager>();
    DotManager* b = bottom->GetComponent<DotManager>();
    fx->OnBoardBuilt();  // the caption's zoom and the arrival
    fx->OnDotsLaunched(g.DotsBottom[0], g.DotsTop[0]);
    fx->OnDotsLanded(b, a);
    fx->OnDotsTouched(*top, *bottom);
    fx->OnOutcomeFlash(round % 2 == 0);  // a clear's burst and check, then a failure's marks and shake
  }
  void Frame() { session->world().Frame(session->world().time().fixedDeltaTime); }

  engine::Log log;
  TempDir dir;
  std::unique_ptr<Vessik::Duovex::GameSession> session;
  std::unique_ptr<platform::OffscreenTarget> target;
  std::unique_ptr<platform::SceneRenderer> renderer;
  BoardEffects* fx = nullptr;
  long long drawAllocations = 0;  // of the drawing alone
};

void BM_DrawnFrame(benchmark::State& state) {
  const bool effects = state.range(0) != 0;
  DrawnBoard b(effects);
  // Warm up: pictures and texts loaded, buffers grown, a whole round of effects seen.
  for (int i = 0; i < 120; ++i) {
    if (effects && i % 40 == 0) b.Provoke(i / 40);
    b.Frame();
  }
  const long long before = bench::AllocationsSoFar();
  const long long drawBefore = b.drawAllocations;
  long long frames = 0;
  std::size_t shapes = 0;
  for (auto _ : state) {
    if (effects && frames % 40 == 0) b.Provoke(static_cast<int>(frames / 40));
    b.Frame();
    shapes += b.fx->enabled
                  ? b.session->world().Find("Effects")->GetComponent<engine::ShapeLayer>()->shapes.size()
                  : 0;
    ++frames;
  }
  const long long allocations = bench::AllocationsSoFar() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["draw_allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(b.drawAllocations - drawBefore) / static_cast<double>(state.iterations()));
  state.counters["effect_shapes"] = static_cast<double>(shapes) / static_cast<double>(frames);
  state.counters["particles"] = b.fx->liveParticles();
  state.SetLabel(effects ? "every effect" : "plain board");
}
BENCHMARK(BM_DrawnFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
