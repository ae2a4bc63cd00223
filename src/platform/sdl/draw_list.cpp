/*
 * Records drawing calls as plain commands together with the renderer or texture state they were
 * made under, so that a frame can be trimmed, compared with another, measured and then replayed.
 * State is read from SDL at the moment of recording, so tints and blend modes must be set before
 * the call. Geometry lives in shared vertex and index arrays to which commands refer by offset.
 * Textures are held only as addresses and must still exist when Replay runs.
 */
#include "platform/sdl/draw_list.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

SDL_Texture* TextureOf(std::uint64_t address) {
  return reinterpret_cast<SDL_Texture*>(static_cast<std::uintptr_t>(address));
}

SDL_FRect ToFRect(const SDL_Rect& r) {
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
}

// Empty (zero or negative size) when they do not overlap.
SDL_FRect Intersection(const SDL_FRect& a, const SDL_FRect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w);
  const float y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// The corners of `r` turned by `degrees` clockwise (on a y-down screen) about its middle.
void TurnedCorners(const SDL_FRect& r, double degrees, SDL_FPoint out[4]) {
  // A 40 by 20 rectangle at the origin turned by 90 degrees has its middle at (20, 10), and its
  // top left corner goes to (30, -10). The turn must stay the same as the one Replay asks of SDL,
  // or the bounds and areas would not match what is drawn.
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

// Zeroing the whole command also clears its padding, which SameAs compares along with the fields.
// The reference points into commands_ and holds only until the next command is added.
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

// One texture may be drawn several times in a frame with different tints, so each command keeps
// its own copy of the modulation, blend and scale modes for Replay to set again.
void DrawList::TakeTextureState(Command& c, SDL_Texture* texture) {
  c.texture = reinterpret_cast<std::uintptr_t>(texture);
  SDL_GetTextureColorMod(texture, &c.color.r, &c.color.g, &c.color.b);
  SDL_GetTextureAlphaMod(texture, &c.color.a);
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_GetTextureBlendMode(texture, &blend);
  c.blend = static_cast<int>(blend);
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  SDL_GetTextureScaleMode(texture, &scale);
  c.scaleMode = static_cast<int>(scale);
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

// Records through CopyEx and then renames the command just added. The separate kind matters: an
// unturned copy can hide what lies below it in DropCovered, a CopyEx never does.
void DrawList::Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target) {
  CopyEx(texture, source, target, 0.0, SDL_FLIP_NONE);
  commands_.back().kind = Kind::Copy;
}

void DrawList::CopyEx(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, double angle,
                      SDL_RendererFlip flip) {
  Command& c = Add(Kind::CopyEx);
  TakeTextureState(c, texture);
  c.target = target;
  // The flag tells a null source (the whole texture) from a rectangle that happens to be all
  // zeros.
  c.hasSource = source != nullptr ? 1 : 0;
  if (source != nullptr) c.source = *source;
  c.angle = angle;
  c.flip = static_cast<int>(flip);
}

void DrawList::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount) {
  // Bounds reads the first vertex without a check, so a command without vertices must never be
  // recorded.
  if (vertexCount <= 0 || indexCount <= 0) return;
  Command& c = Add(Kind::Geometry);
  if (texture != nullptr) {
    TakeTextureState(c, texture);
  } else {
    TakeDrawState(c);
  }
  // Offsets stay right when the arrays grow and move, where pointers would not. The indices are
  // copied as given and count from this call's own first vertex.
  c.firstVertex = static_cast<int>(vertices_.size());
  c.vertexCount = vertexCount;
  c.firstIndex = static_cast<int>(indices_.size());
  c.indexCount = indexCount;
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  indices_.insert(indices_.end(), indices, indices + indexCount);
}

SDL_FRect DrawList::Bounds(const Command& c) const {
  SDL_FPoint corners[4];
  switch (c.kind) {
    case Kind::Clear:
    case Kind::Clip:
    case Kind::GroupBegin:
    case Kind::GroupEnd:
      break;
    case Kind::Fill:
    case Kind::Copy:
      return c.target;
    case Kind::CopyEx: {
      // The upright box around the turned corners is larger than the picture itself, which is fine
      // for deciding what is covered: it can only keep a call too many.
      TurnedCorners(c.target, c.angle, corners);
      float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
      for (const SDL_FPoint& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
      }
      return {x0, y0, x1 - x0, y1 - y0};
    }
    case Kind::Geometry: {
      const SDL_Vertex* v = vertices_.data() + c.firstVertex;
      float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
      for (int i = 1; i < c.vertexCount; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
      }
      return {x0, y0, x1 - x0, y1 - y0};
    }
  }
  return {0.0f, 0.0f, 0.0f, 0.0f};
}

// Removes calls that leave no visible pixel. One pass forward notes the clip of each command; a
// second runs from the last command to the first, because what hides a call is drawn after it. An
// icon at (100, 100) of 50 by 50 goes when an unblended fill of 800 by 600 at the origin follows.
// The vertices of dropped geometry stay in their arrays, so the offsets of the other commands
// remain valid.
void DrawList::DropCovered() {
  // The largest opaque rectangles drawn later than the call at hand; a few are enough for a screen's
  // backdrops and panels.
  constexpr std::size_t kKept = 4;
  SDL_FRect opaque[kKept];
  std::size_t kept = 0;
  const auto inside = [](const SDL_FRect& a, const SDL_FRect& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
  };
  // The clip each call draws within (none: everywhere), found going forward.
  clips_.clear();
  SDL_FRect everywhere{-1e9f, -1e9f, 2e9f, 2e9f};
  SDL_FRect clip = everywhere;
  for (const Command& c : commands_) {
    if (c.kind == Kind::Clip) clip = c.hasSource != 0 ? ToFRect(c.source) : everywhere;
    clips_.push_back(clip);
  }
  std::size_t out = commands_.size();
  for (std::size_t i = commands_.size(); i-- > 0;) {
    const Command& c = commands_[i];
    if (c.kind != Kind::Clear && c.kind != Kind::Clip) {
      // Only the part inside the clip counts, both for being covered and for covering others.
      const SDL_FRect bounds = Intersection(Bounds(c), clips_[i]);
      if (bounds.w <= 0.0f || bounds.h <= 0.0f) continue;  // clipped away whole
      bool covered = false;
      for (std::size_t k = 0; k < kept && !covered; ++k) covered = inside(bounds, opaque[k]);
      if (covered) continue;
      // Without blending the pixels below are replaced whatever the alpha. Turned copies and
      // geometry are left out as covers because they need not fill their bounds.
      const bool unblended = c.blend == SDL_BLENDMODE_NONE;
      if (unblended && (c.kind == Kind::Fill || c.kind == Kind::Copy)) {
        if (kept < kKept) {
          opaque[kept++] = bounds;
        } else {
          // The smallest goes when a larger one comes.
          const auto area = [](const SDL_FRect& r) { return r.w * r.h; };
          SDL_FRect* smallest =
              std::min_element(opaque, opaque + kKept,
                               [&](const SDL_FRect& a, const SDL_FRect& b) { return area(a) < area(b); });
          if (area(bounds) > area(*smallest)) *smallest = bounds;
        }
      }
    }
    // Kept commands are packed towards the end of the same array. At most one is stored per step,
    // so the write position never passes below the one being read, and the order is kept.
    commands_[--out] = c;
  }
  commands_.erase(commands_.begin(), commands_.begin() + static_cast<std::ptrdiff_t>(out));
}

// When an unblended fill of the whole target directly follows the clear, the clear takes over its
// colour and the fill goes, which saves painting the screen twice. On 800 by 600, a fill from (-1,
// -1) of 802 by 602 qualifies. A clip between the two prevents it, rightly: it would limit the
// fill but not the clear.
void DrawList::FoldBackdropIntoClear(float width, float height) {
  if (commands_.size() < 2 || commands_[0].kind != Kind::Clear) return;
  Command& fill = commands_[1];
  if (fill.kind != Kind::Fill || fill.blend != SDL_BLENDMODE_NONE) return;
  const SDL_FRect& r = fill.target;
  if (r.x > 0.0f || r.y > 0.0f || r.x + r.w < width || r.y + r.h < height) return;
  commands_[0].color = fill.color;
  commands_.erase(commands_.begin() + 1);
}

void DrawList::Clip(const SDL_Rect* rect) {
  Command& c = Add(Kind::Clip);
  c.hasSource = rect != nullptr ? 1 : 0;
  if (rect != nullptr) c.source = *rect;
}

// The key travels in the texture field, so SameAs tells groups with different keys apart. It is
// not an address: code that reads textures must skip group marks first.
void DrawList::BeginGroup(std::uint64_t key) { Add(Kind::GroupBegin).texture = key; }

void DrawList::EndGroup() { Add(Kind::GroupEnd); }

// The three arrays are emptied together, since the commands hold offsets into the other two.
// clips_ is rebuilt by DropCovered itself.
void DrawList::Reset() {
  commands_.clear();
  vertices_.clear();
  indices_.clear();
}

// Compares bytes, so a false difference is possible (0.0 against -0.0). Textures are compared by
// address: new pixels in the same texture do not show here.
bool DrawList::SameAs(const DrawList& other) const {
  const auto same = [](const auto& a, const auto& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
  };
  return renderer_ == other.renderer_ && same(commands_, other.commands_) && same(indices_, other.indices_) &&
         same(vertices_, other.vertices_);
}

// Adds up the pixels each call paints, overlaps included, so covered may exceed the target's area:
// a clear and a full fill on 800 by 600 give 960000 against 480000.
FrameStats DrawList::Stats(float width, float height) const {
  FrameStats stats;
  stats.targetArea = static_cast<double>(width) * height;
  const SDL_FRect target{0.0f, 0.0f, width, height};
  SDL_FRect clip = target;
  const Command* previous = nullptr;
  for (const Command& c : commands_) {
    if (c.kind == Kind::Clip) {
      clip = c.hasSource != 0 ? Intersection(ToFRect(c.source), target) : target;
      previous = nullptr;  // the next call starts a batch
      continue;
    }
    if (c.kind == Kind::GroupBegin || c.kind == Kind::GroupEnd) continue;
    ++stats.calls;
    // Neighbouring calls count as one batch while texture and blend mode stay the same; a clear
    // stands alone. Two fills, two copies of one texture and another fill, all with one blend
    // mode, make three batches.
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
        area = ClippedArea(corners, 4, clip);
        stats.triangles += 2;
        break;
      case Kind::CopyEx:
        TurnedCorners(c.target, c.angle, corners);
        area = ClippedArea(corners, 4, clip);
        stats.triangles += 2;
        break;
      case Kind::Geometry:
        // Indices left over after the last full triangle are ignored.
        for (int i = 0; i + 2 < c.indexCount; i += 3) {
          const int* index = indices_.data() + c.firstIndex + i;
          const SDL_Vertex* v = vertices_.data() + c.firstVertex;
          const SDL_FPoint triangle[3] = {v[index[0]].position, v[index[1]].position, v[index[2]].position};
          area += ClippedArea(triangle, 3, clip);
        }
        stats.triangles += static_cast<std::size_t>(c.indexCount / 3);
        break;
      case Kind::Clip:
      case Kind::GroupBegin:
      case Kind::GroupEnd:
        break;
    }
    stats.covered += area;
    if (c.blend != SDL_BLENDMODE_NONE) stats.blended += area;
  }
  return stats;
}

// Sets each command's state again before drawing it, so the result does not depend on what the
// renderer was left with. A failed call does not stop the rest; the first error is returned, or an
// empty string when there was none.
std::string DrawList::Replay() const {
  std::string error;
  for (const Command& c : commands_) {
    // A group's key in the texture field must not reach the SDL calls below as a pointer.
    if (c.kind == Kind::GroupBegin || c.kind == Kind::GroupEnd) continue;
    SDL_Texture* texture = TextureOf(c.texture);
    const auto blend = static_cast<SDL_BlendMode>(c.blend);
    if (texture != nullptr) {
      SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(texture, c.color.a);
      SDL_SetTextureBlendMode(texture, blend);
      SDL_SetTextureScaleMode(texture, static_cast<SDL_ScaleMode>(c.scaleMode));
    } else {
      SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_SetRenderDrawBlendMode(renderer_, blend);
    }
    const SDL_Rect* source = c.hasSource != 0 ? &c.source : nullptr;
    int result = 0;
    switch (c.kind) {
      case Kind::Clear:
        result = SDL_RenderClear(renderer_);
        break;
      case Kind::Fill:
        result = SDL_RenderFillRectF(renderer_, &c.target);
        break;
      case Kind::Copy:
        result = SDL_RenderCopyF(renderer_, texture, source, &c.target);
        break;
      case Kind::CopyEx:
        // The null centre makes SDL turn about the target's middle, as TurnedCorners assumes.
        result = SDL_RenderCopyExF(renderer_, texture, source, &c.target, c.angle, nullptr,
                                   static_cast<SDL_RendererFlip>(c.flip));
        break;
      case Kind::Clip:
        SDL_RenderSetClipRect(renderer_, source);
        break;
      case Kind::Geometry:
        result = SDL_RenderGeometry(renderer_, texture, vertices_.data() + c.firstVertex, c.vertexCount,
                                    indices_.data() + c.firstIndex, c.indexCount);
        break;
      case Kind::GroupBegin:
      case Kind::GroupEnd:
        break;
    }
    // The message is fetched at once, before a later failure can replace it.
    if (result != 0 && error.empty()) error = SDL_GetError();
  }
  return error;
}

}  // namespace platform
