#pragma once
// Draws the world's active sprites through the main camera, lowest sortingOrder first (ties in creation
// order), with the shape layers among them. Pictures are placed by their pivot on the node, sized in world
// units times the node's scale, turned with the node and tinted by its colour. Shapes (discs, rings, bars,
// rectangles) and the layers' shapes go into one batch of smooth-edged triangles, drawn with one call
// between pictures. A lowest shape rectangle that covers the whole screen is the backdrop: it becomes the
// clear colour instead of being drawn. The lists and buffers live on between frames.

#include <SDL2/SDL.h>

#include <vector>

#include "engine/core/math.hpp"
#include "platform/sdl/shape_batch.hpp"

namespace engine {
class ShapeLayer;
class SpriteRenderer;
class World;
}  // namespace engine

namespace platform {

class TextureCache;
struct WorldView;

class SpritePass {
 public:
  // Clears the target (to the backdrop's colour, else `clear`) and draws. Returns the triangles drawn.
  std::size_t Draw(DrawList& list, engine::World& world, const WorldView& view, TextureCache& textures,
                   engine::Color clear);

 private:
  void DrawSprite(DrawList& list, const engine::SpriteRenderer& s, const WorldView& view,
                  TextureCache& textures);
  void DrawLayer(DrawList& list, const engine::ShapeLayer& layer, const WorldView& view,
                 TextureCache& textures);
  SDL_Color Faded(const engine::Color& c) const;

  std::vector<const engine::SpriteRenderer*> sprites_;
  std::vector<const engine::ShapeLayer*> layers_;
  ShapeBatch batch_;
  engine::Color fadeTo_{};
  float fade_ = 0.0f;
  std::size_t triangles_ = 0;
};

}  // namespace platform
