#include "platform/sdl/sprite_pass.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/node.hpp"
#include "engine/sprite.hpp"
#include "engine/world.hpp"
#include "platform/sdl/draw_color.hpp"
#include "platform/sdl/texture_cache.hpp"
#include "platform/sdl/world_view.hpp"

namespace platform {

void DrawSprites(SDL_Renderer* renderer, engine::World& world, const WorldView& view,
                 TextureCache& textures) {
  std::vector<const engine::SpriteRenderer*> sprites;
  world.ForEachActive<engine::SpriteRenderer>(
      [&](const engine::SpriteRenderer& s) { sprites.push_back(&s); });
  std::stable_sort(sprites.begin(), sprites.end(),
                   [](const auto* a, const auto* b) { return a->sortingOrder < b->sortingOrder; });

  for (const engine::SpriteRenderer* s : sprites) {
    if (s->picture.empty() || s->color.a <= 0.0f) continue;
    const TextureCache::Picture& picture = textures.Get(s->picture);
    if (picture.texture == nullptr) continue;
    const engine::Node& node = s->node();
    const engine::Vec3 scale = node.lossyScale();
    // The middle of the picture, wherever the pivot puts it, mapped through the node.
    const engine::Vec3 middle =
        node.TransformPoint({(0.5f - s->pivot.x) * s->size.x, (0.5f - s->pivot.y) * s->size.y, 0.0f});
    const engine::Vec2 at = view.ToScreen(middle);
    const float w = std::fabs(s->size.x * scale.x) * view.pixelsPerUnit;
    const float h = std::fabs(s->size.y * scale.y) * view.pixelsPerUnit;
    if (w <= 0.0f || h <= 0.0f) continue;
    // A cheap cull: the rotated picture fits within its diagonal around its middle.
    const float reach = 0.5f * std::hypot(w, h);
    if (at.x + reach < 0.0f || at.x - reach > view.screen.x || at.y + reach < 0.0f ||
        at.y - reach > view.screen.y)
      continue;

    const SDL_FRect target{at.x - w * 0.5f, at.y - h * 0.5f, w, h};
    int flip = SDL_FLIP_NONE;
    if (scale.x < 0.0f) flip |= SDL_FLIP_HORIZONTAL;
    if (scale.y < 0.0f) flip |= SDL_FLIP_VERTICAL;
    TintTexture(picture.texture, s->color);
    // World angles turn counter-clockwise with y up; SDL's turn clockwise on a y-down screen.
    const double angle = -static_cast<double>(node.rotation());
    if (flip == SDL_FLIP_NONE && std::fmod(angle, 360.0) == 0.0) {
      // The plain copy: SDL's software renderer would otherwise turn by zero through a scratch surface.
      SDL_RenderCopyF(renderer, picture.texture, nullptr, &target);
    } else {
      SDL_RenderCopyExF(renderer, picture.texture, nullptr, &target, angle, nullptr,
                        static_cast<SDL_RendererFlip>(flip));
    }
  }
}

}  // namespace platform
