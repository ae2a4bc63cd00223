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

namespace {

// Copies only the whole texels of `picture` that reach the screen: SDL's software renderer scales the whole
// target first, which for a backdrop several screens large is most of a frame's work.
void CopyVisiblePart(SDL_Renderer* renderer, const TextureCache::Picture& picture, const SDL_FRect& target,
                     engine::Vec2 screen) {
  if (target.x >= 0.0f && target.y >= 0.0f && target.x + target.w <= screen.x &&
      target.y + target.h <= screen.y) {
    SDL_RenderCopyF(renderer, picture.texture, nullptr, &target);
    return;
  }
  const float kx = target.w / static_cast<float>(picture.width);  // pixels per texel
  const float ky = target.h / static_cast<float>(picture.height);
  const int x0 = std::max(0, static_cast<int>(std::floor((0.0f - target.x) / kx)));
  const int y0 = std::max(0, static_cast<int>(std::floor((0.0f - target.y) / ky)));
  const int x1 = std::min(picture.width, static_cast<int>(std::ceil((screen.x - target.x) / kx)));
  const int y1 = std::min(picture.height, static_cast<int>(std::ceil((screen.y - target.y) / ky)));
  if (x1 <= x0 || y1 <= y0) return;
  const SDL_Rect source{x0, y0, x1 - x0, y1 - y0};
  const SDL_FRect part{target.x + static_cast<float>(x0) * kx, target.y + static_cast<float>(y0) * ky,
                       static_cast<float>(x1 - x0) * kx, static_cast<float>(y1 - y0) * ky};
  SDL_RenderCopyF(renderer, picture.texture, &source, &part);
}

}  // namespace

void DrawSprites(SDL_Renderer* renderer, engine::World& world, const WorldView& view,
                 TextureCache& textures) {
  // Kept between frames and sorted in place, by order and then creation: a frame allocates nothing.
  struct Entry {
    int order;
    std::size_t created;
    const engine::SpriteRenderer* sprite;
    bool operator<(const Entry& o) const { return order != o.order ? order < o.order : created < o.created; }
  };
  static thread_local std::vector<Entry> sprites;
  sprites.clear();
  world.ForEachActive<engine::SpriteRenderer>([&](const engine::SpriteRenderer& s) {
    sprites.push_back({s.sortingOrder, sprites.size(), &s});
  });
  std::sort(sprites.begin(), sprites.end());

  for (const Entry& entry : sprites) {
    const engine::SpriteRenderer* s = entry.sprite;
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
    // Blending an opaque picture at full opacity changes nothing but costs (in software) a good part of a
    // frame.
    SDL_SetTextureBlendMode(picture.texture,
                            picture.opaque && s->color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // World angles turn counter-clockwise with y up; SDL's turn clockwise on a y-down screen.
    const double angle = -static_cast<double>(node.rotation());
    if (flip == SDL_FLIP_NONE && std::fmod(angle, 360.0) == 0.0) {
      // The plain copy: SDL's software renderer would otherwise turn by zero through a scratch surface.
      CopyVisiblePart(renderer, picture, target, view.screen);
    } else {
      SDL_RenderCopyExF(renderer, picture.texture, nullptr, &target, angle, nullptr,
                        static_cast<SDL_RendererFlip>(flip));
    }
  }
}

}  // namespace platform
