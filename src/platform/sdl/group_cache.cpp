#include "platform/sdl/group_cache.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/log.hpp"

namespace platform {

GroupCache::Entry& GroupCache::EntryOf(std::uint64_t key) {
  for (Entry& e : entries_)
    if (e.key == key) return e;
  return entries_.emplace_back(key, renderer_);
}

bool GroupCache::Cacheable(const DrawList& frame, std::size_t begin, std::size_t end) {
  using Kind = DrawList::Kind;
  if (begin >= end) return false;
  const DrawList::Command& backdrop = frame.commands_[begin];
  if (backdrop.kind != Kind::Fill || backdrop.blend != SDL_BLENDMODE_NONE || backdrop.color.a != 255)
    return false;
  for (std::size_t i = begin + 1; i < end; ++i) {
    const DrawList::Command& c = frame.commands_[i];
    if (c.kind == Kind::Clear || c.kind == Kind::Clip || c.kind == Kind::GroupBegin) return false;
    // Blending over the backdrop's opaque pixels gives the same in the picture as on the screen; adding
    // or modulating over the picture's transparent pixels would not leave them transparent.
    if (c.blend != SDL_BLENDMODE_NONE && c.blend != SDL_BLENDMODE_BLEND) return false;
  }
  return true;
}

void GroupCache::Slice(const DrawList& frame, std::size_t begin, std::size_t end, float dx, float dy,
                       DrawList& out, float mirror) {
  using Kind = DrawList::Kind;
  out.Reset();
  // Upside down about the line y = mirror / 2, as a picture drawn by flipping copies and vertices.
  const auto y = [&](float v) { return mirror > 0.0f ? mirror - (v + dy) : v + dy; };
  for (std::size_t i = begin; i < end; ++i) {
    DrawList::Command c = frame.commands_[i];
    c.target.x += dx;
    c.target.y = mirror > 0.0f ? y(c.target.y + c.target.h) : y(c.target.y);
    if (mirror > 0.0f && (c.kind == Kind::Copy || c.kind == Kind::CopyEx)) {
      c.kind = Kind::CopyEx;
      c.flip ^= SDL_FLIP_VERTICAL;
      c.angle = -c.angle;
    }
    if (c.kind == Kind::Geometry) {
      const int first = static_cast<int>(out.vertices_.size());
      for (int v = 0; v < c.vertexCount; ++v) {
        SDL_Vertex vertex = frame.vertices_[static_cast<std::size_t>(c.firstVertex + v)];
        vertex.position.x += dx;
        vertex.position.y = y(vertex.position.y);
        out.vertices_.push_back(vertex);
      }
      out.indices_.insert(out.indices_.end(), frame.indices_.begin() + c.firstIndex,
                          frame.indices_.begin() + c.firstIndex + c.indexCount);
      c.firstVertex = first;
      c.firstIndex = static_cast<int>(out.indices_.size()) - c.indexCount;
    }
    out.commands_.push_back(c);
  }
}

void GroupCache::Refuse(const char* what) {
  refused_ = true;
  entries_.clear();
  log_.WriteError(std::string("the banner and panels are drawn in place every frame: ") + what + ": " +
                  SDL_GetError());
}

bool GroupCache::DrawPicture(Entry& entry, const DrawList& frame, std::size_t begin, std::size_t end) {
  entry.fits = false;  // until the picture proves it does
  // The whole pixels that hold every call: shifted by whole pixels, each call covers the same pixels in
  // the picture as on the screen.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (std::size_t i = begin; i < end; ++i) {
    const SDL_FRect b = frame.Bounds(frame.commands_[i]);
    if (b.w <= 0.0f || b.h <= 0.0f) continue;
    x0 = std::min(x0, b.x);
    y0 = std::min(y0, b.y);
    x1 = std::max(x1, b.x + b.w);
    y1 = std::max(y1, b.y + b.h);
  }
  if (x1 <= x0 || y1 <= y0) return false;
  const float left = std::floor(x0);
  const float top = std::floor(y0);
  const int w = static_cast<int>(std::ceil(x1) - left);
  const int h = static_cast<int>(std::ceil(y1) - top);
  if (w > kMaxSide || h > kMaxSide) return false;
  if (entry.picture == nullptr || entry.width != w || entry.height != h) {
    entry.picture.reset(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    entry.width = w;
    entry.height = h;
    if (entry.picture == nullptr) {
      Refuse("a texture to draw into cannot be made");
      return false;
    }
  }
  SDL_Texture* const before = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, entry.picture.get()) != 0) {
    Refuse("the renderer cannot draw into a texture");
    return false;
  }
  // First the backdrop alone into a transparent picture: its pixels are those it leaves opaque (it is
  // an opaque colour, not blended). Then the rest: it must leave every other pixel as it was, or the
  // picture would lack what drawing in place blends with the screen under the group.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  pixels_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const auto draw = [&](std::size_t from, std::size_t to) {
    Slice(frame, from, to, -left, -top, scratch_, flipped_ ? static_cast<float>(h) : 0.0f);
    return scratch_.Replay().empty() &&
           SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), w * 4) == 0;
  };
  const auto alpha = [&](int x, int y) { return pixels_[static_cast<std::size_t>(y * w + x)] >> 24; };
  int rx0 = w, ry0 = h, rx1 = -1, ry1 = -1;
  bool fits = draw(begin, begin + 1);
  if (fits) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (alpha(x, y) == 0) continue;
        rx0 = std::min(rx0, x);
        ry0 = std::min(ry0, y);
        rx1 = std::max(rx1, x);
        ry1 = std::max(ry1, y);
      }
    }
    fits = rx1 >= rx0;
    for (int y = ry0; fits && y <= ry1; ++y)
      for (int x = rx0; fits && x <= rx1; ++x) fits = alpha(x, y) == 0xff;
  }
  fits = fits && draw(begin + 1, end);
  for (int y = 0; fits && y < h; ++y)
    for (int x = 0; fits && x < w; ++x)
      fits =
          (x >= rx0 && x <= rx1 && y >= ry0 && y <= ry1) || pixels_[static_cast<std::size_t>(y * w + x)] == 0;
  SDL_SetRenderTarget(renderer_, before);
  if (!fits) return false;
  entry.source = {rx0, ry0, rx1 - rx0 + 1, ry1 - ry0 + 1};
  // Drawn upside down, the picture's row y is the screen's row h - 1 - y.
  const int screenRow = flipped_ ? h - 1 - ry1 : ry0;
  entry.place = {left + static_cast<float>(rx0), top + static_cast<float>(screenRow),
                 static_cast<float>(entry.source.w), static_cast<float>(entry.source.h)};
  entry.fits = true;
  return true;
}

void GroupCache::Apply(DrawList& frame) {
  using Kind = DrawList::Kind;
  copied_ = 0;
  for (Entry& e : entries_) e.seen = false;
  if (!refused_ && SDL_RenderTargetSupported(renderer_) == SDL_FALSE) Refuse("no render targets");
  if (!knowsRenderer_) {
    // OpenGL draws a window's rows from the bottom and a texture's from the top, which decides on which
    // side a shape's edge that falls exactly between two pixels goes: in those renderers the picture is
    // drawn upside down, so its edges fall as the window's do, and copied back the right way up.
    SDL_RendererInfo info{};
    const std::string name = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "";
    flipped_ = name.rfind("opengl", 0) == 0;
    knowsRenderer_ = true;
  }
  std::vector<DrawList::Command>& commands = frame.commands_;
  std::size_t out = 0;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].kind == Kind::GroupEnd) continue;  // one without its start
    if (commands[i].kind != Kind::GroupBegin) {
      commands[out++] = commands[i];
      continue;
    }
    std::size_t end = i + 1;
    while (end < commands.size() && commands[end].kind != Kind::GroupEnd &&
           commands[end].kind != Kind::GroupBegin)
      ++end;
    const std::size_t begin = i + 1;
    const std::uint64_t key = commands[i].texture;
    i = (end < commands.size() && commands[end].kind == Kind::GroupEnd) ? end : end - 1;
    bool copy = false;
    if (!refused_ && Cacheable(frame, begin, end)) {
      Entry& entry = EntryOf(key);
      entry.seen = true;
      Slice(frame, begin, end, 0.0f, 0.0f, scratch_);
      if (entry.content.SameAs(scratch_)) {
        if (!entry.drawn) {
          DrawPicture(entry, frame, begin, end);
          entry.drawn = true;  // tried once for these calls, whether it fits or not
        }
        copy = entry.fits;
      } else {
        std::swap(entry.content, scratch_);  // both keep their capacity: no allocation a frame
        entry.drawn = false;
      }
    }
    if (!copy) {
      for (std::size_t k = begin; k < end; ++k) commands[out++] = commands[k];
      continue;
    }
    const Entry& entry = EntryOf(key);
    DrawList::Command c = commands[begin];
    c.kind = flipped_ ? Kind::CopyEx : Kind::Copy;
    c.texture = reinterpret_cast<std::uintptr_t>(entry.picture.get());
    c.target = entry.place;
    c.source = entry.source;
    c.hasSource = 1;
    c.color = {255, 255, 255, 255};
    c.blend = SDL_BLENDMODE_NONE;
    c.scaleMode = SDL_ScaleModeNearest;  // texel for pixel
    c.angle = 0.0;
    c.flip = flipped_ ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    c.firstVertex = c.vertexCount = c.firstIndex = c.indexCount = 0;
    commands[out++] = c;
    ++copied_;
  }
  commands.resize(out);
  // A group no longer drawn lets its picture go.
  std::erase_if(entries_, [](const Entry& e) { return !e.seen; });
}

void GroupCache::Invalidate() {
  for (Entry& e : entries_) {
    e.drawn = false;
    e.content.Reset();
  }
}

}  // namespace platform
