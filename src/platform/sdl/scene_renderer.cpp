#include "platform/sdl/scene_renderer.hpp"

#include <utility>

#include "engine/core/sprite.hpp"
#include "engine/core/world.hpp"
#include "platform/sdl/draw_color.hpp"
#include "platform/sdl/label_box.hpp"
#include "platform/sdl/ui_pass.hpp"
#include "platform/sdl/world_view.hpp"

namespace platform {

engine::Vec2 OutputSize(SDL_Renderer* renderer) {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& assetsDir, engine::Log& log,
                             FontLibraryMaker makeFonts)
    : renderer_(renderer),
      textures_(renderer, assetsDir, log),
      labels_(renderer, log, makeFonts),
      frame_(renderer),
      shown_(renderer) {}

std::size_t SceneRenderer::Draw(engine::World& world) {
  const engine::Vec2 screen = OutputSize(renderer_);
  world.SetScreenSize(screen);
  textures_.BeginFrame();
  labels_.BeginFrame();
  frame_.Reset();

  const engine::Camera* camera = world.mainCamera();
  std::size_t triangles = 0;
  if (camera != nullptr) {
    triangles = sprites_.Draw(frame_, world, WorldView::Of(*camera, screen), textures_, camera->clearColor);
  } else {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    frame_.Clear();
  }
  DrawUi({&frame_, &textures_, &labels_, LabelLanguage(world)}, world);
  drawn_ = !skipUnchanged_ || !shownValid_ || !frame_.SameAs(shown_);
  if (drawn_) {
    frame_.Replay();
    std::swap(frame_, shown_);
    shownValid_ = true;
  }
  return triangles;
}

void SceneRenderer::ReleaseUnused() {
  // The textures of the frame on show may go now, and their addresses come back for other pictures.
  shownValid_ = false;
  textures_.ReleaseUnused();
  labels_.ReleaseUnused();
}

}  // namespace platform
