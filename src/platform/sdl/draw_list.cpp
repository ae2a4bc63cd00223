#include "platform/sdl/draw_list.hpp"

#include <cstring>

namespace platform {

namespace {

SDL_Texture* TextureOf(std::uint64_t address) {
  return reinterpret_cast<SDL_Texture*>(static_cast<std::uintptr_t>(address));
}

}  // namespace

DrawList::Command& DrawList::Add(Kind kind) {
  Command& c = commands_.emplace_back();
  std::memset(&c, 0, sizeof c);
  c.kind = kind;
  return c;
}

void DrawList::TakeDrawState(Command& c) {
  SDL_GetRenderDrawColor(renderer_, &c.color.r, &c.color.g, &c.color.b, &c.color.a);
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(renderer_, &blend);
  c.blend = static_cast<int>(blend);
}

void DrawList::TakeTextureState(Command& c, SDL_Texture* texture) {
  c.texture = reinterpret_cast<std::uintptr_t>(texture);
  SDL_GetTextureColorMod(texture, &c.color.r, &c.color.g, &c.color.b);
  SDL_GetTextureAlphaMod(texture, &c.color.a);
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_GetTextureBlendMode(texture, &blend);
  c.blend = static_cast<int>(blend);
}

void DrawList::Clear() {
  Command& c = Add(Kind::Clear);
  TakeDrawState(c);
  c.blend = 0;  // a clear does not blend: whatever mode was left set must not tell two frames apart
}

void DrawList::FillRect(const SDL_FRect& rect) {
  Command& c = Add(Kind::Fill);
  TakeDrawState(c);
  c.target = rect;
}

void DrawList::Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target) {
  CopyEx(texture, source, target, 0.0, SDL_FLIP_NONE);
  commands_.back().kind = Kind::Copy;
}

void DrawList::CopyEx(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, double angle,
                      SDL_RendererFlip flip) {
  Command& c = Add(Kind::CopyEx);
  TakeTextureState(c, texture);
  c.target = target;
  c.hasSource = source != nullptr ? 1 : 0;
  if (source != nullptr) c.source = *source;
  c.angle = angle;
  c.flip = static_cast<int>(flip);
}

void DrawList::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  Command& c = Add(Kind::Geometry);
  if (texture != nullptr) {
    TakeTextureState(c, texture);
  } else {
    TakeDrawState(c);
  }
  c.firstVertex = static_cast<int>(vertices_.size());
  c.vertexCount = vertexCount;
  c.firstIndex = static_cast<int>(indices_.size());
  c.indexCount = indexCount;
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  indices_.insert(indices_.end(), indices, indices + indexCount);
}

void DrawList::Clip(const SDL_Rect* rect) {
  Command& c = Add(Kind::Clip);
  c.hasSource = rect != nullptr ? 1 : 0;
  if (rect != nullptr) c.source = *rect;
}

void DrawList::Reset() {
  commands_.clear();
  vertices_.clear();
  indices_.clear();
}

bool DrawList::SameAs(const DrawList& other) const {
  const auto same = [](const auto& a, const auto& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
  };
  return renderer_ == other.renderer_ && same(commands_, other.commands_) && same(indices_, other.indices_) &&
         same(vertices_, other.vertices_);
}

void DrawList::Replay() const {
  for (const Command& c : commands_) {
    SDL_Texture* texture = TextureOf(c.texture);
    const auto blend = static_cast<SDL_BlendMode>(c.blend);
    if (texture != nullptr) {
      SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(texture, c.color.a);
      SDL_SetTextureBlendMode(texture, blend);
    } else {
      SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_SetRenderDrawBlendMode(renderer_, blend);
    }
    const SDL_Rect* source = c.hasSource != 0 ? &c.source : nullptr;
    switch (c.kind) {
      case Kind::Clear:
        SDL_RenderClear(renderer_);
        break;
      case Kind::Fill:
        SDL_RenderFillRectF(renderer_, &c.target);
        break;
      case Kind::Copy:
        SDL_RenderCopyF(renderer_, texture, source, &c.target);
        break;
      case Kind::CopyEx:
        SDL_RenderCopyExF(renderer_, texture, source, &c.target, c.angle, nullptr,
                          static_cast<SDL_RendererFlip>(c.flip));
        break;
      case Kind::Clip:
        SDL_RenderSetClipRect(renderer_, source);
        break;
      case Kind::Geometry:
        SDL_RenderGeometry(renderer_, texture, vertices_.data() + c.firstVertex, c.vertexCount,
                           indices_.data() + c.firstIndex, c.indexCount);
        break;
    }
  }
}

}  // namespace platform
