#pragma once
// Draws one frame of a world into an SDL renderer: the camera's clear colour, the sprites, then the UI.
// Owns the picture and label caches of that renderer; the renderer must outlive it.

#include <SDL2/SDL.h>

#include <filesystem>
#include <string>

#include "engine/core/math.hpp"
#include "platform/sdl/draw_list.hpp"
#include "platform/sdl/frame_stats.hpp"
#include "platform/sdl/group_cache.hpp"
#include "platform/sdl/label_textures.hpp"
#include "platform/sdl/sprite_pass.hpp"
#include "platform/sdl/texture_cache.hpp"

namespace engine {
class Log;
class World;
}  // namespace engine

namespace platform {

class SceneRenderer {
 public:
  // `makeFonts` makes the labels' font library (see LabelTextures).
  SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& assetsDir, engine::Log& log,
                FontLibraryMaker makeFonts);

  // Sets the world's screen size to the renderer's output and draws; does not present. Returns the
  // triangles of the board's shape batches. With SkipUnchanged on, a frame that would draw exactly the
  // calls of the frame last drawn is not drawn again (drawn() says which).
  std::size_t Draw(engine::World& world);
  // For a window that keeps what it showed: an unchanged frame need not be drawn nor presented.
  void SkipUnchanged(bool on) { skipUnchanged_ = on; }
  // The next frame is drawn whatever it holds (the window lost its contents, or they are to be read), and
  // the pictures of the panels drawn once are drawn again.
  void Invalidate() {
    shownValid_ = false;
    groups_.Invalidate();
  }
  // Whether the last Draw drew into the target (else the target still holds the frame drawn before).
  bool drawn() const { return drawn_; }
  // What the world's "release unused assets" does: drops the pictures, texts and fonts the last frame did
  // not draw.
  void ReleaseUnused();

  // Counts what each frame asks of the renderer (stats()); off by default, as it costs a pass over the
  // frame's calls.
  void CountFrames(bool on) { countFrames_ = on; }
  // What the last Draw shaded: zero calls when it drew nothing (the frame on show was the same).
  const FrameStats& stats() const { return stats_; }
  // A line or two drawn over everything at the top left, for a person who measures; empty for none. Not
  // counted in stats().
  void SetOverlay(const std::string& text) {
    if (text != overlay_) overlay_ = text;  // copied only when it changed: no allocation a frame
  }

  SDL_Renderer* renderer() const { return renderer_; }
  // The panels drawn once (the banner): how many the last Draw copied from their pictures.
  const GroupCache& groups() const { return groups_; }
  TextureCache& textures() { return textures_; }
  LabelTextures& labels() { return labels_; }

 private:
  SDL_Renderer* renderer_;
  engine::Log& log_;
  TextureCache textures_;
  LabelTextures labels_;
  SpritePass sprites_;
  DrawList frame_;  // this frame's calls
  DrawList shown_;  // the calls of the frame last drawn, as recorded
  std::string shownOverlay_;
  GroupCache groups_;
  void DrawOverlay(engine::Vec2 screen);

  FrameStats stats_;
  std::string overlay_;
  bool countFrames_ = false;
  bool reportedFailure_ = false;
  bool skipUnchanged_ = false;
  bool shownValid_ = false;
  bool drawn_ = false;
};

// The renderer's output size in pixels.
engine::Vec2 OutputSize(SDL_Renderer* renderer);

}  // namespace platform
