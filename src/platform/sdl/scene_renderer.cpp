#include "platform/sdl/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.hpp"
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
      log_(log),
      textures_(renderer, assetsDir, log),
      labels_(renderer, log, makeFonts),
      frame_(renderer),
      shown_(renderer),
      groups_(renderer, log) {}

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
  // Compared as recorded: what follows changes how the calls are made (a panel from its picture), never
  // what they show.
  drawn_ = !skipUnchanged_ || !shownValid_ || !frame_.SameAs(shown_) || overlay_ != shownOverlay_;
  if (!drawn_) {
    stats_ = {0, 0, 0, 0.0, 0.0, screen.x * static_cast<double>(screen.y)};
    return triangles;
  }
  if (skipUnchanged_) {
    shown_ = frame_;  // into the capacity it has: no allocation a frame
    shownOverlay_ = overlay_;
    shownValid_ = true;
  }
  groups_.Apply(frame_);  // first: a panel's copy is opaque and hides what is under it
  frame_.DropCovered();
  frame_.FoldBackdropIntoClear(screen.x, screen.y);
  if (countFrames_) stats_ = frame_.Stats(screen.x, screen.y);
  if (!overlay_.empty()) DrawOverlay(screen);
  const std::string failed = frame_.Replay();
  // Once: a call the renderer refuses is refused again every frame.
  if (!failed.empty() && !reportedFailure_) {
    log_.WriteError("the renderer refused a drawing call: " + failed);
    reportedFailure_ = true;
  }
  return triangles;
}

void SceneRenderer::DrawOverlay(engine::Vec2 screen) {
  TextStyle style;
  style.pixelSize = std::max(12, static_cast<int>(std::lround(screen.y / 60.0f)));
  style.color = {255, 255, 255, 255};
  style.maxWidth = static_cast<int>(screen.x) - 2 * style.pixelSize;
  style.align = TextAlign::Left;
  const LabelTextures::Text& text = labels_.Get(overlay_, style);
  if (text.texture == nullptr) return;
  const float margin = static_cast<float>(style.pixelSize) * 0.5f;
  // On a dark band of its own, legible over any flash.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 170);
  frame_.FillRect({0.0f, 0.0f, static_cast<float>(text.width) + 2.0f * margin,
                   static_cast<float>(text.height) + 2.0f * margin});
  SDL_SetTextureAlphaMod(text.texture, 255);
  frame_.Copy(text.texture, nullptr,
              {margin + static_cast<float>(text.ink.x), margin + static_cast<float>(text.ink.y),
               static_cast<float>(text.ink.w), static_cast<float>(text.ink.h)});
}

void SceneRenderer::ReleaseUnused() {
  // The textures of the frame on show may go now, and their addresses come back for other pictures.
  shownValid_ = false;
  groups_.Invalidate();
  textures_.ReleaseUnused();
  labels_.ReleaseUnused();
}

}  // namespace platform
