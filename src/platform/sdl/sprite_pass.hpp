#pragma once
// Draws the world's active sprites through the main camera, lowest sortingOrder first (ties in creation
// order): each picture placed by its pivot on the node, sized in world units times the node's scale,
// turned with the node and tinted by its colour.

#include <SDL2/SDL.h>

namespace engine {
class World;
}

namespace platform {

class TextureCache;
struct WorldView;

void DrawSprites(SDL_Renderer* renderer, engine::World& world, const WorldView& view, TextureCache& textures);

}  // namespace platform
