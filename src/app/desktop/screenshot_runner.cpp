#include "app/desktop/screenshot_runner.hpp"

#include <ostream>

#include "app/desktop/scripted_run.hpp"
#include "platform/sdl/offscreen_target.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/sdl/screenshot.hpp"
#include "scene/fonts.hpp"

namespace Vessik::Duovex {

int RunScreenshot(const ScreenshotOptions& options, std::ostream& err) {
  const engine::Vec2 screen{static_cast<float>(options.width), static_cast<float>(options.height)};
  std::unique_ptr<ScriptedRun> run = ScriptedRun::Start(options, screen, false, err);
  if (!run) return 2;
  std::string error;
  auto target = platform::OffscreenTarget::Create(options.width, options.height, error);
  if (!target) {
    err << "duovex: " << error << "\n";
    return 2;
  }
  GameSession& session = run->session();
  engine::World& world = session.world();
  platform::SceneRenderer renderer(target->renderer(), options.assetsDir, run->log(), &MakeFontLibrary);
  world.SetAssetReleaser([&renderer] { renderer.ReleaseUnused(); });

  // Exactly the headless loop: one physics step per frame. Only the last frame is drawn, in its own
  // drawing phase.
  const float step = world.time().fixedDeltaTime;
  bool drawn = false;
  for (long long& frame = run->frame(); frame < options.frames; ++frame) {
    if (!run->BeforeFrame()) break;
    if (frame + 1 == options.frames) {
      world.SetDrawCallback([&] {
        renderer.Draw(world);
        drawn = true;
      });
    }
    session.Frame(step);
  }
  world.SetDrawCallback(nullptr);
  world.SetAssetReleaser(nullptr);
  // Steps at the picture's own frame (--frames) act on the scene as the last frame left it and show in the
  // picture: a window shown there stays, though the view that owns it would hide it in a frame.
  const bool lastSteps = run->frame() == options.frames && run->BeforeFrame();
  if (!drawn || lastSteps) renderer.Draw(world);  // else no frame ran (or the script quit early)
  session.Quit();

  error = platform::SavePng(target->renderer(), options.file);
  if (!error.empty()) {
    err << "duovex: " << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace Vessik::Duovex
