#include "platform/sdl/sprite_pass.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/node.hpp"
#include "engine/core/shape_layer.hpp"
#include "engine/core/sprite.hpp"
#include "engine/core/world.hpp"
#include "platform/sdl/draw_color.hpp"
#include "platform/sdl/texture_cache.hpp"
#include "platform/sdl/world_view.hpp"

namespace platform {

namespace {

constexpr float kMinLinePixels = 2.0f;    // no line thinner than this many physical pixels
constexpr float kHardSparkPixels = 4.0f;  // effect discs smaller than this have no soft edge

// Copies only the whole texels of `picture` that reach the screen: SDL's software renderer scales the whole
// target first, which for a picture several screens large is most of a frame's work.
void CopyVisiblePart(DrawList& list, const TextureCache::Picture& picture, const SDL_FRect& target,
                     engine::Vec2 screen) {
  if (target.x >= 0.0f && target.y >= 0.0f && target.x + target.w <= screen.x &&
      target.y + target.h <= screen.y) {
    list.Copy(picture.texture, nullptr, target);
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
  list.Copy(picture.texture, &source, part);
}

engine::Color Multiply(const engine::Color& a, const engine::Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

bool OffScreen(engine::Vec2 at, float reach, engine::Vec2 screen) {
  return at.x + reach < 0.0f || at.x - reach > screen.x || at.y + reach < 0.0f || at.y - reach > screen.y;
}

// An unturned rectangle that covers the whole screen.
bool CoversScreen(const engine::SpriteRenderer& s, const WorldView& view) {
  if (s.shape != engine::SpriteShape::Rect || std::fmod(s.node().rotation(), 360.0f) != 0.0f) return false;
  const engine::Vec2 lo =
      view.ToScreen(s.node().TransformPoint({-s.pivot.x * s.size.x, -s.pivot.y * s.size.y, 0}));
  const engine::Vec2 hi = view.ToScreen(
      s.node().TransformPoint({(1.0f - s.pivot.x) * s.size.x, (1.0f - s.pivot.y) * s.size.y, 0}));
  return std::min(lo.x, hi.x) <= 0.0f && std::max(lo.x, hi.x) >= view.screen.x &&
         std::min(lo.y, hi.y) <= 0.0f && std::max(lo.y, hi.y) >= view.screen.y;
}

// Stable and allocation-free (std::stable_sort takes a heap buffer): an insertion sort, quick on the
// nearly sorted lists a frame has.
template <class T>
void SortByOrder(std::vector<const T*>& items) {
  for (std::size_t i = 1; i < items.size(); ++i) {
    const T* item = items[i];
    std::size_t j = i;
    for (; j > 0 && items[j - 1]->sortingOrder > item->sortingOrder; --j) items[j] = items[j - 1];
    items[j] = item;
  }
}

}  // namespace

SDL_Color SpritePass::Faded(const engine::Color& c) const {
  if (fade_ <= 0.0f) return ToSdlColor(c);
  const float k = std::clamp(fade_, 0.0f, 1.0f);
  return ToSdlColor(
      {c.r + (fadeTo_.r - c.r) * k, c.g + (fadeTo_.g - c.g) * k, c.b + (fadeTo_.b - c.b) * k, c.a});
}

std::size_t SpritePass::Draw(DrawList& list, engine::World& world, const WorldView& baseView,
                             TextureCache& textures, engine::Color clear) {
  sprites_.clear();
  layers_.clear();
  world.ForEachActive<engine::SpriteRenderer>(
      [&](const engine::SpriteRenderer& s) { sprites_.push_back(&s); });
  world.ForEachActive<engine::ShapeLayer>([&](const engine::ShapeLayer& l) { layers_.push_back(&l); });
  SortByOrder(sprites_);
  SortByOrder(layers_);

  // The backdrop is the clear colour: one fill of the target instead of a blended copy over it.
  std::size_t first = 0;
  if (!sprites_.empty() && CoversScreen(*sprites_.front(), baseView) && sprites_.front()->color.a >= 1.0f &&
      sprites_.front()->shapeColor.a >= 1.0f) {
    clear = Multiply(sprites_.front()->shapeColor, sprites_.front()->color);
    first = 1;
  }
  const SDL_Color c = ToSdlColor(clear);
  SDL_SetRenderDrawColor(list.renderer(), c.r, c.g, c.b, 255);
  list.Clear();

  // The layers place the drawing as a whole (a shake, a board on its way out).
  WorldView view = baseView;
  fadeTo_ = clear;
  fade_ = 0.0f;
  for (const engine::ShapeLayer* l : layers_) {
    view.offset = {view.offset.x + l->viewOffset.x, view.offset.y + l->viewOffset.y};
    view.scale *= l->viewScale;
    fade_ = std::max(fade_, l->viewFade);
  }

  triangles_ = 0;
  std::size_t nextLayer = 0;
  for (std::size_t i = first; i < sprites_.size(); ++i) {
    const engine::SpriteRenderer& s = *sprites_[i];
    while (nextLayer < layers_.size() && layers_[nextLayer]->sortingOrder < s.sortingOrder) {
      DrawLayer(list, *layers_[nextLayer++], view, textures);
    }
    DrawSprite(list, s, view, textures);
  }
  while (nextLayer < layers_.size()) DrawLayer(list, *layers_[nextLayer++], view, textures);
  triangles_ += batch_.triangles();
  batch_.Flush(list);
  return triangles_;
}

void SpritePass::DrawSprite(DrawList& list, const engine::SpriteRenderer& s, const WorldView& view,
                            TextureCache& textures) {
  if (s.color.a <= 0.0f) return;
  const engine::Node& node = s.node();
  const engine::Vec3 scale = node.lossyScale();
  // The middle of the sprite, wherever the pivot puts it, mapped through the node.
  const engine::Vec3 middle =
      node.TransformPoint({(0.5f - s.pivot.x) * s.size.x, (0.5f - s.pivot.y) * s.size.y, 0.0f});
  const engine::Vec2 at = view.ToScreen(middle);
  const float w = std::fabs(view.pixels(s.size.x * scale.x));
  const float h = std::fabs(view.pixels(s.size.y * scale.y));
  if (w <= 0.0f || h <= 0.0f) return;
  // A cheap cull: the turned sprite fits within its diagonal around its middle.
  if (OffScreen(at, 0.5f * std::hypot(w, h) + kMinLinePixels, view.screen)) return;

  if (s.shape != engine::SpriteShape::Picture) {
    const SDL_Color color = Faded(Multiply(s.shapeColor, s.color));
    switch (s.shape) {
      case engine::SpriteShape::Disc:
        batch_.Disc(at, w * 0.5f, color);
        return;
      case engine::SpriteShape::Ring:
        batch_.Ring(at, w * 0.5f, std::max(kMinLinePixels, std::fabs(view.pixels(s.lineWidth * scale.x))),
                    color);
        return;
      case engine::SpriteShape::Rect:
      case engine::SpriteShape::Bar: {
        // Along the sprite's longer side, through its middle.
        const bool upright = std::fabs(s.size.y * scale.y) >= std::fabs(s.size.x * scale.x);
        const engine::Vec3 half =
            upright ? engine::Vec3{0.0f, 0.5f * s.size.y, 0.0f} : engine::Vec3{0.5f * s.size.x, 0.0f, 0.0f};
        const engine::Vec3 m{(0.5f - s.pivot.x) * s.size.x, (0.5f - s.pivot.y) * s.size.y, 0.0f};
        const bool round = s.shape == engine::SpriteShape::Bar;
        // A round end reaches past the bar's end by its half width: pull the ends in to keep the length.
        const float across = 0.5f * (upright ? w : h);
        const float alongPixels = upright ? h : w;
        const float pull = round ? std::min(across, 0.5f * alongPixels) / std::max(alongPixels, 1e-3f) : 0.0f;
        const engine::Vec3 a = node.TransformPoint(m - half * (1.0f - 2.0f * pull));
        const engine::Vec3 b = node.TransformPoint(m + half * (1.0f - 2.0f * pull));
        batch_.Bar(view.ToScreen(a), view.ToScreen(b), std::max(0.5f * kMinLinePixels, across), color, round);
        return;
      }
      case engine::SpriteShape::Picture:
        break;
    }
    return;
  }

  if (s.picture.empty()) return;
  const TextureCache::Picture& picture = textures.Get(s.picture);
  if (picture.texture == nullptr) return;
  triangles_ += batch_.triangles();
  batch_.Flush(list);
  const SDL_FRect target{at.x - w * 0.5f, at.y - h * 0.5f, w, h};
  int flip = SDL_FLIP_NONE;
  if (scale.x < 0.0f) flip |= SDL_FLIP_HORIZONTAL;
  if (scale.y < 0.0f) flip |= SDL_FLIP_VERTICAL;
  TintTexture(picture.texture, s.color, 1.0f - fade_);
  // Blending an opaque picture at full opacity changes nothing but costs (in software) a good part of a
  // frame.
  SDL_SetTextureBlendMode(picture.texture, picture.opaque && s.color.a >= 1.0f && fade_ <= 0.0f
                                               ? SDL_BLENDMODE_NONE
                                               : SDL_BLENDMODE_BLEND);
  // World angles turn counter-clockwise with y up; SDL's turn clockwise on a y-down screen.
  const double angle = -static_cast<double>(node.rotation());
  if (flip == SDL_FLIP_NONE && std::fmod(angle, 360.0) == 0.0) {
    // The plain copy: SDL's software renderer would otherwise turn by zero through a scratch surface.
    CopyVisiblePart(list, picture, target, view.screen);
  } else {
    list.CopyEx(picture.texture, nullptr, target, angle, static_cast<SDL_RendererFlip>(flip));
  }
}

void SpritePass::DrawLayer(DrawList& list, const engine::ShapeLayer& layer, const WorldView& view,
                           TextureCache& textures) {
  for (const engine::DrawnShape& d : layer.shapes) {
    engine::Vec2 base{};
    if (d.follow != nullptr) base = d.follow->position().xy();
    const engine::Vec2 a = view.ToScreen({base.x + d.a.x, base.y + d.a.y, 0.0f});
    const float r = view.pixels(d.radius);
    const SDL_Color color = Faded(d.color);
    switch (d.kind) {
      case engine::DrawnShape::Kind::Disc:
        if (!OffScreen(a, r + 1.0f, view.screen)) batch_.Disc(a, r, color, kHardSparkPixels);
        break;
      case engine::DrawnShape::Kind::Ring: {
        const float width = std::max(kMinLinePixels, view.pixels(d.width));
        if (!OffScreen(a, r + width, view.screen)) batch_.Ring(a, r, width, color);
        break;
      }
      case engine::DrawnShape::Kind::Bar: {
        const engine::Vec2 bBase = d.bFollows ? base : engine::Vec2{};
        batch_.Bar(a, view.ToScreen({bBase.x + d.b.x, bBase.y + d.b.y, 0.0f}),
                   std::max(0.5f * kMinLinePixels, r), color, true);
      } break;
      case engine::DrawnShape::Kind::Picture: {
        if (d.picture == nullptr || OffScreen(a, r, view.screen)) break;
        const TextureCache::Picture& picture = textures.Get(*d.picture);
        if (picture.texture == nullptr) break;
        triangles_ += batch_.triangles();
        batch_.Flush(list);
        const SDL_FRect target{a.x - r, a.y - r, 2.0f * r, 2.0f * r};
        TintTexture(picture.texture, d.color);
        SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        list.Copy(picture.texture, nullptr, target);
        break;
      }
    }
  }
}

}  // namespace platform
