// The pieces of the game's start-up and of one frame of play, without a display: building the session (store,
// texts, scene), the first frame drawn offscreen (pictures and fonts loaded), and a frame while playing with
// and without drawing. tools/perf_table.sh measures the whole program against a bare SDL2 window.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "platform/desktop/fontconfig_font_library.hpp"
#include "platform/sdl/image_library.hpp"
#include "platform/sdl/offscreen_target.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/sdl/sdl_init.hpp"
#include "platform/sdl/text/text_renderer.hpp"
#include "scene/fonts.hpp"
#include "scene/game_session.hpp"

#include "temp_dir.hpp"

namespace {

using bench::TempDir;

constexpr engine::Vec2 kWindow{540.0f, 960.0f};

Vessik::Duovex::SessionOptions Options(const std::filesystem::path& dir, engine::Vec2 screen = kWindow) {
  Vessik::Duovex::SessionOptions so;
  so.assetsDir = DUOVEX_ASSETS_DIR;
  so.dataDir = dir;
  so.screenSize = screen;
  return so;
}

std::unique_ptr<Vessik::Duovex::GameSession> MakeSession(engine::Log& log, const std::filesystem::path& dir,
                                                         engine::Vec2 screen) {
  std::string error;
  return Vessik::Duovex::GameSession::Create(Options(dir, screen), log, error);
}

void BM_SessionCreate(benchmark::State& state) {
  engine::Log log;
  TempDir dir;
  for (auto _ : state) {
    auto session = MakeSession(log, dir.path, kWindow);
    benchmark::DoNotOptimize(session.get());
  }
}
BENCHMARK(BM_SessionCreate)->Unit(benchmark::kMillisecond);

// The two halves of it: what a window's start reads on a worker while SDL opens the display, and the
// building of the scene from it on the main thread, on the way to the first frame.
void BM_SessionRead(benchmark::State& state) {
  engine::Log log;
  TempDir dir;
  const Vessik::Duovex::SessionOptions so = Options(dir.path);
  std::string error;
  for (auto _ : state) {
    auto read = Vessik::Duovex::GameSession::Read(so, log, error);
    benchmark::DoNotOptimize(read.get());
  }
}
BENCHMARK(BM_SessionRead)->Unit(benchmark::kMillisecond);

void BM_SessionBuild(benchmark::State& state) {
  engine::Log log;
  TempDir dir;
  const Vessik::Duovex::SessionOptions so = Options(dir.path);
  std::string error;
  for (auto _ : state) {
    state.PauseTiming();
    auto read = Vessik::Duovex::GameSession::Read(so, log, error);
    state.ResumeTiming();
    auto session = Vessik::Duovex::GameSession::Build(std::move(read), so);
    benchmark::DoNotOptimize(session.get());
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SessionBuild)->Unit(benchmark::kMillisecond);

// The text backend's share of the first frame: fontconfig's set-up and the first label.
void BM_FontsAndFirstLabel(benchmark::State& state) {
  platform::TtfLibrary ttf;
  for (auto _ : state) {
    platform::FontconfigFontLibrary fonts;
    platform::TextStyle style;
    style.pixelSize = 42;
    auto text = platform::RenderText(fonts, "Start", style);
    benchmark::DoNotOptimize(text.surface.get());
  }
}
BENCHMARK(BM_FontsAndFirstLabel)->Unit(benchmark::kMillisecond);

// Decoding the pictures of the first frame (the board itself is drawn as shapes, from no picture).
void BM_DecodeFirstFramePictures(benchmark::State& state) {
  const char* pictures[] = {"button.png", "hand.png", "icon_settings.png"};
  std::string missing;
  const std::optional<platform::ImageLibrary> images = platform::ImageLibrary::Open(missing);
  if (!images) {
    state.SkipWithError(missing.c_str());
    return;
  }
  for (auto _ : state) {
    for (const char* name : pictures) {
      platform::SurfacePtr s(
          images->Load((std::filesystem::path(DUOVEX_ASSETS_DIR) / "images" / name).c_str()));
      benchmark::DoNotOptimize(s.get());
    }
  }
}
BENCHMARK(BM_DecodeFirstFramePictures)->Unit(benchmark::kMillisecond);

// Everything up to the first picture: session, renderer, pictures and fonts loaded cold each time.
void BM_FirstFrameOffscreen(benchmark::State& state) {
  engine::Log log;
  TempDir dir;
  std::string error;
  for (auto _ : state) {
    auto session = MakeSession(log, dir.path, kWindow);
    auto target = platform::OffscreenTarget::Create(540, 960, error);
    platform::SceneRenderer renderer(target->renderer(), DUOVEX_ASSETS_DIR, log,
                                     &Vessik::Duovex::MakeFontLibrary);
    session->world().SetDrawCallback([&] { renderer.Draw(session->world()); });
    session->world().Frame(1.0f / 60.0f);
    session->world().SetDrawCallback(nullptr);
  }
}
BENCHMARK(BM_FirstFrameOffscreen)->Unit(benchmark::kMillisecond);

// One frame of play (a tap every second, the board rebuilt after each outcome); drawn when the argument is 1.
void BM_PlayingFrame(benchmark::State& state) {
  engine::Log log;
  TempDir dir;
  std::string error;
  auto session = MakeSession(log, dir.path, kWindow);
  auto target = platform::OffscreenTarget::Create(540, 960, error);
  platform::SceneRenderer renderer(target->renderer(), DUOVEX_ASSETS_DIR, log,
                                   &Vessik::Duovex::MakeFontLibrary);
  if (state.range(0) == 1) session->world().SetDrawCallback([&] { renderer.Draw(session->world()); });
  session->StartPlay();
  long long frame = 0;
  for (auto _ : state) {
    if (++frame % 60 == 0) session->world().input().RecordPointerDown({270.0f, 480.0f});
    session->world().Frame(1.0f / 60.0f);
  }
  session->world().SetDrawCallback(nullptr);
}
BENCHMARK(BM_PlayingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
