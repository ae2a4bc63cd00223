#pragma once
// One frame's draw calls, recorded before any of them reaches the renderer, so a frame that would draw
// exactly what the last drawn frame drew can be left out: nothing new to shade, nothing new to present.
//
// The passes set their colours, blend modes and texture tints on SDL as before; each recorded call takes
// the state that is current at the moment it is made, and the replay sets it again before the call, so a
// replayed frame is the same sequence of calls in the same states as one drawn directly. Textures are
// compared by address: a texture drawn in the last frame is still alive (the caches keep what the last frame
// drew), so an equal address is the same picture. The buffers keep their capacity between frames.

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/frame_stats.hpp"

namespace platform {

class DrawList {
 public:
  explicit DrawList(SDL_Renderer* renderer) : renderer_(renderer) {}

  SDL_Renderer* renderer() const { return renderer_; }

  // The whole target in the renderer's draw colour.
  void Clear();
  // A rectangle in the renderer's draw colour and blend mode.
  void FillRect(const SDL_FRect& rect);
  // A texture copy in the texture's tint, blend mode and scale mode; `source` null for the whole texture.
  void Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target);
  // Turned by `angle` degrees clockwise about the target's middle, and flipped.
  void CopyEx(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, double angle,
              SDL_RendererFlip flip);
  // Triangles, textured (in the texture's blend mode) or not (in the renderer's).
  void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                int indexCount);

  // Leaves out every call whose pixels all lie under an opaque rectangle drawn after it (an unblended
  // fill, or an unblended and unturned copy): what it draws could never show. The clear stays.
  void DropCovered();
  // When the first call after the clear is an opaque fill of the whole `width` x `height` target (the
  // backdrop of a window that hides the screen under it), the clear takes its colour and the fill goes:
  // the same pixels, shaded once instead of twice. Call after DropCovered, which leaves out what the fill
  // hid.
  void FoldBackdropIntoClear(float width, float height);
  // Later calls draw only inside `rect` (output pixels); null draws everywhere again.
  void Clip(const SDL_Rect* rect);
  // The calls between the two are a group that a GroupCache may draw once into a picture of its own;
  // `key` tells the groups of one frame apart. Groups do not nest, and the markers draw nothing.
  void BeginGroup(std::uint64_t key);
  void EndGroup();

  // Empties the list for the next frame.
  void Reset();
  // Whether the two lists draw the same calls with the same states, vertices and textures.
  bool SameAs(const DrawList& other) const;
  // Issues the calls to the renderer. Returns SDL's error of the first call it refused; empty when none
  // was.
  std::string Replay() const;
  std::size_t size() const { return commands_.size(); }
  // What the calls ask of a target of `width` x `height` pixels.
  FrameStats Stats(float width, float height) const;

 private:
  friend class GroupCache;
  enum class Kind : int { Clear, Fill, Copy, CopyEx, Geometry, Clip, GroupBegin, GroupEnd };
  // Plain data without padding, compared byte for byte.
  struct Command {
    double angle;
    std::uint64_t texture;  // the address, the same width everywhere
    SDL_FRect target;
    SDL_Rect source;
    SDL_Color color;  // draw colour, or the texture's colour and alpha tint
    Kind kind;
    int blend;
    int flip;
    int hasSource;
    int firstVertex;
    int vertexCount;
    int firstIndex;
    int indexCount;
    int scaleMode;  // of the texture: how it is sampled when drawn larger or smaller
  };
  static_assert(sizeof(Command) == 8 + 8 + 16 + 16 + 4 + 9 * 4, "padding would be compared");

  Command& Add(Kind kind);
  // The smallest rectangle holding what the call draws.
  SDL_FRect Bounds(const Command& c) const;
  void TakeTextureState(Command& c, SDL_Texture* texture);
  void TakeDrawState(Command& c);

  SDL_Renderer* renderer_;
  std::vector<Command> commands_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<SDL_FRect> clips_;  // DropCovered's, kept for its capacity
};

}  // namespace platform
