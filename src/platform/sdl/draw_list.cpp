#include "platform/sdl/draw_list.hpp"

#include <cmath>
#include <cstring>

namespace platform {

namespace {

SDL_Texture* TextureOf(std::uint64_t address) {
  return reinterpret_cast<SDL_Texture*>(static_cast<std::uintptr_t>(address));
}

// The corners of `r` turned by `degrees` clockwise (on a y-down screen) about its middle.
void TurnedCorners(const SDL_FRect& r, double degrees, SDL_FPoint out[4]) {
  const double t = degrees * 3.14159265358979 / 180.0;
  const float c = static_cast<float>(std::cos(t));
  const float s = static_cast<float>(std::sin(t));
  const float mx = r.x + r.w * 0.5f;
  const float my = r.y + r.h * 0.5f;
  const SDL_FPoint half[4] = {{-r.w * 0.5f, -r.h * 0.5f},
                              {r.w * 0.5f, -r.h * 0.5f},
                              {r.w * 0.5f, r.h * 0.5f},
                              {-r.w * 0.5f, r.h * 0.5f}};
  for (int i = 0; i < 4; ++i)
    out[i] = {mx + half[i].x * c - half[i].y * s, my + half[i].x * s + half[i].y * c};
}

void Corners(const SDL_FRect& r, SDL_FPoint out[4]) {
  out[0] = {r.x, r.y};
  out[1] = {r.x + r.w, r.y};
  out[2] = {r.x + r.w, r.y + r.h};
  out[3] = {r.x, r.y + r.h};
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

FrameStats DrawList::Stats(float width, float height) const {
  FrameStats stats;
  stats.targetArea = static_cast<double>(width) * height;
  const Command* previous = nullptr;
  for (const Command& c : commands_) {
    ++stats.calls;
    const bool newBatch = previous == nullptr || c.kind == Kind::Clear || previous->kind == Kind::Clear ||
                          c.texture != previous->texture || c.blend != previous->blend;
    if (newBatch) ++stats.batches;
    previous = &c;
    double area = 0.0;
    SDL_FPoint corners[4];
    switch (c.kind) {
      case Kind::Clear:
        stats.covered += stats.targetArea;
        continue;  // a clear never blends
      case Kind::Fill:
      case Kind::Copy:
        Corners(c.target, corners);
        area = ClippedArea(corners, 4, width, height);
        stats.triangles += 2;
        break;
      case Kind::CopyEx:
        TurnedCorners(c.target, c.angle, corners);
        area = ClippedArea(corners, 4, width, height);
        stats.triangles += 2;
        break;
      case Kind::Geometry:
        for (int i = 0; i + 2 < c.indexCount; i += 3) {
          const int* index = indices_.data() + c.firstIndex + i;
          const SDL_Vertex* v = vertices_.data() + c.firstVertex;
          const SDL_FPoint triangle[3] = {v[index[0]].position, v[index[1]].position, v[index[2]].position};
          area += ClippedArea(triangle, 3, width, height);
        }
        stats.triangles += static_cast<std::size_t>(c.indexCount / 3);
        break;
    }
    stats.covered += area;
    if (c.blend != SDL_BLENDMODE_NONE) stats.blended += area;
  }
  return stats;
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
      case Kind::Geometry:
        SDL_RenderGeometry(renderer_, texture, vertices_.data() + c.firstVertex, c.vertexCount,
                           indices_.data() + c.firstIndex, c.indexCount);
        break;
    }
  }
}

}  // namespace platform
