#pragma once
// Draws a frame's groups (DrawList::BeginGroup) once into pictures of their own, and copies the picture
// while a group draws exactly what it drew the frame before: a panel that seldom changes (the banner, with
// its picture, texts and button) costs one unblended copy instead of its calls and their blended pixels.
//
// Only a group that starts with an opaque, unblended fill (a panel's backdrop) and then only blends is
// drawn this way, shifted by whole pixels into a transparent picture; and its picture is used only if the
// backdrop's pixels there make a rectangle and the rest of the group touched no pixel outside it. Those
// pixels are then the very pixels drawing it in place gives (each later call blends over the same opaque
// colour), so copying them unblended changes nothing on screen. Any other group (one that spills beyond
// its backdrop, a focus ring around it), and every group on a renderer that cannot draw into textures, is
// drawn in place. A group that changed is drawn in place that frame and its picture made the next frame
// it stays the same, so one that changes every frame (a tween) costs no more than before.

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/draw_list.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace engine {
class Log;
}

namespace platform {

class GroupCache {
 public:
  GroupCache(SDL_Renderer* renderer, engine::Log& log) : renderer_(renderer), log_(log), scratch_(renderer) {}

  // Puts a copy of its picture in place of each group of `frame` that draws what it drew the frame before
  // (drawing the picture first when it has none yet), and takes the markers of the others out.
  void Apply(DrawList& frame);
  // The pictures are drawn again before they are used (the renderer lost its textures' contents, or a
  // texture a group draws may have been freed and its address given to another).
  void Invalidate();
  // How many groups the last Apply drew as a copy of their picture.
  std::size_t copied() const { return copied_; }

 private:
  struct Entry {
    Entry(std::uint64_t k, SDL_Renderer* renderer) : key(k), content(renderer) {}
    std::uint64_t key = 0;
    DrawList content;  // the group's calls the frame before, where they are on the screen
    TexturePtr picture;
    int width = 0;
    int height = 0;
    SDL_Rect source{};   // the picture's opaque rectangle, that is copied
    SDL_FRect place{};   // where it goes on the screen
    bool drawn = false;  // `content` was drawn into the picture
    bool fits = false;   // and the picture may stand for it
    bool seen = false;   // in this frame
  };
  static constexpr int kMaxSide = 4096;  // the least texture size a renderer has

  Entry& EntryOf(std::uint64_t key);
  // Whether the group [begin, end) of `frame` may be drawn into a picture (see above).
  static bool Cacheable(const DrawList& frame, std::size_t begin, std::size_t end);
  // `frame`'s calls [begin, end), shifted by (dx, dy) pixels, into `out`; with `mirror` > 0 also turned
  // upside down in a picture that tall.
  static void Slice(const DrawList& frame, std::size_t begin, std::size_t end, float dx, float dy,
                    DrawList& out, float mirror = 0.0f);
  // Draws the group into the entry's picture and says whether the picture may stand for it (`fits`).
  bool DrawPicture(Entry& entry, const DrawList& frame, std::size_t begin, std::size_t end);
  void Refuse(const char* what);

  SDL_Renderer* renderer_;
  engine::Log& log_;
  std::vector<Entry> entries_;
  std::vector<Uint32> pixels_;  // a picture read back, kept for its capacity
  DrawList scratch_;            // a group's calls, kept for its capacity
  std::size_t copied_ = 0;
  bool knowsRenderer_ = false;
  bool flipped_ = false;  // pictures are drawn upside down (see Apply)
  bool refused_ = false;  // pictures cannot be drawn here: every group is drawn in place
};

}  // namespace platform
