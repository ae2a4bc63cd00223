#include "platform/sdl/shape_batch.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr float kFeather = 0.5f;  // pixels on each side of an edge over which coverage fades
constexpr float kTwoPi = 6.28318530718f;

SDL_Color Clear(SDL_Color c) { return {c.r, c.g, c.b, 0}; }

}  // namespace

int CircleSegments(float radiusPixels) {
  if (radiusPixels <= 2.0f) return 6;
  // The chord of a segment of angle t strays r (1 - cos(t / 2)) from the arc; under half a pixel hides in
  // the soft edge.
  const float t = 2.0f * std::acos(std::max(0.0f, 1.0f - 0.5f / radiusPixels));
  return std::clamp(static_cast<int>(std::ceil(kTwoPi / t)), 6, 128);
}

int ShapeBatch::AddVertex(engine::Vec2 p, SDL_Color c) {
  vertices_.push_back({{p.x, p.y}, c, {0.0f, 0.0f}});
  return static_cast<int>(vertices_.size()) - 1;
}

void ShapeBatch::AddTriangle(int a, int b, int c) {
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
}

void ShapeBatch::AddQuad(int a, int b, int c, int d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

void ShapeBatch::AddPolygon(int first, int stride, int n) {
  // Zigzag between the two sides: n - 2 triangles that each reach across the polygon. A fan from the
  // middle would have as many and all of them meeting there, where a tiled rasterizer shades the same few
  // blocks once for every triangle.
  int lo = 0;
  int hi = n - 1;
  int a = lo++;
  int b = hi--;
  for (bool fromLow = true; lo <= hi; fromLow = !fromLow) {
    const int c = fromLow ? lo++ : hi--;
    // All of them wound one way, as a fan's are.
    if (fromLow) {
      AddTriangle(first + stride * a, first + stride * b, first + stride * c);
    } else {
      AddTriangle(first + stride * b, first + stride * a, first + stride * c);
    }
    a = b;
    b = c;
  }
}

void ShapeBatch::Disc(engine::Vec2 centre, float radius, SDL_Color color, float hardBelow) {
  if (radius <= 0.0f || color.a == 0) return;
  const int n = CircleSegments(radius);
  extents_.push_back({centre, centre, 0.0f, radius + kFeather});
  if (radius < hardBelow) {
    const int middle = AddVertex(centre, color);
    for (int i = 0; i < n; ++i) {
      const float t = kTwoPi * static_cast<float>(i) / static_cast<float>(n);
      AddVertex({centre.x + std::cos(t) * radius, centre.y + std::sin(t) * radius}, color);
    }
    // A fan: a spark this small is a few pixels, and SDL's software rasterizer leaves pixels out along
    // the long thin triangles a zigzag would make of it.
    for (int i = 0; i < n; ++i) AddTriangle(middle, middle + 1 + i, middle + 1 + (i + 1) % n);
    return;
  }
  const float inner = std::max(0.0f, radius - kFeather);
  const float outer = radius + kFeather;
  // A disc thinner than the feather is only as opaque as it covers.
  SDL_Color core = color;
  if (radius < kFeather) core.a = static_cast<Uint8>(static_cast<float>(color.a) * radius / kFeather);
  const int first = static_cast<int>(vertices_.size());
  for (int i = 0; i < n; ++i) {
    const float t = kTwoPi * static_cast<float>(i) / static_cast<float>(n);
    const engine::Vec2 d{std::cos(t), std::sin(t)};
    AddVertex({centre.x + d.x * inner, centre.y + d.y * inner}, core);
    AddVertex({centre.x + d.x * outer, centre.y + d.y * outer}, Clear(color));
  }
  // A disc no wider than its soft edge has no inside of its own.
  if (inner > 0.0f) {
    const int firstIndex = static_cast<int>(indices_.size());
    AddPolygon(first, 2, n);
    insides_.push_back({centre, inner, static_cast<int>(extents_.size()) - 1, firstIndex,
                        static_cast<int>(indices_.size()), color.a == 255});
  }
  for (int i = 0; i < n; ++i) {
    const int in0 = first + 2 * i;
    const int in1 = first + 2 * ((i + 1) % n);
    AddQuad(in0, in0 + 1, in1 + 1, in1);
  }
}

void ShapeBatch::Ring(engine::Vec2 centre, float radius, float width, SDL_Color color) {
  if (radius <= 0.0f || width <= 0.0f || color.a == 0) return;
  const float half = width * 0.5f;
  const int n = CircleSegments(radius + half);
  // Four circles of vertices: clear, solid, solid, clear, from the outside in.
  const float radii[4] = {radius + half + kFeather, radius + half - kFeather,
                          std::max(0.0f, radius - half + kFeather), std::max(0.0f, radius - half - kFeather)};
  extents_.push_back({centre, centre, radii[3], radii[0]});
  SDL_Color solid = color;
  if (width < 2.0f * kFeather) solid.a = static_cast<Uint8>(static_cast<float>(color.a) * width);
  const SDL_Color colors[4] = {Clear(color), solid, solid, Clear(color)};
  const int first = static_cast<int>(vertices_.size());
  for (int i = 0; i < n; ++i) {
    const float t = kTwoPi * static_cast<float>(i) / static_cast<float>(n);
    const engine::Vec2 d{std::cos(t), std::sin(t)};
    for (int k = 0; k < 4; ++k) AddVertex({centre.x + d.x * radii[k], centre.y + d.y * radii[k]}, colors[k]);
  }
  for (int i = 0; i < n; ++i) {
    const int a = first + 4 * i;
    const int b = first + 4 * ((i + 1) % n);
    for (int k = 0; k < 3; ++k) AddQuad(a + k, a + k + 1, b + k + 1, b + k);
  }
}

void ShapeBatch::Bar(engine::Vec2 a, engine::Vec2 b, float halfWidth, SDL_Color color, bool roundEnds) {
  if (halfWidth <= 0.0f || color.a == 0) return;
  const engine::Vec2 ab{b.x - a.x, b.y - a.y};
  const float length = std::hypot(ab.x, ab.y);
  if (length <= 1e-4f) {
    if (roundEnds) Disc(a, halfWidth, color);
    return;
  }
  // Square ends reach a feather past a and b at the corners too.
  extents_.push_back({a, b, 0.0f, halfWidth + 2.0f * kFeather});
  const engine::Vec2 u{ab.x / length, ab.y / length};  // along
  const engine::Vec2 v{-u.y, u.x};                     // across
  // A grid of 4 x 4 vertices: across, the two feathered sides; along, the two ends, feathered when square
  // and plain when a round cap covers them.
  const float across[4] = {-halfWidth - kFeather, -halfWidth + kFeather, halfWidth - kFeather,
                           halfWidth + kFeather};
  const float endFeather = roundEnds ? 0.0f : kFeather;
  const float along[4] = {-endFeather, endFeather, length - endFeather, length + endFeather};
  SDL_Color solid = color;
  if (halfWidth < kFeather) solid.a = static_cast<Uint8>(static_cast<float>(color.a) * halfWidth / kFeather);
  const int first = static_cast<int>(vertices_.size());
  for (int i = 0; i < 4; ++i) {
    const bool endClear = !roundEnds && (i == 0 || i == 3);
    for (int j = 0; j < 4; ++j) {
      const bool sideClear = j == 0 || j == 3;
      const engine::Vec2 p{a.x + u.x * along[i] + v.x * across[j], a.y + u.y * along[i] + v.y * across[j]};
      AddVertex(p, endClear || sideClear ? Clear(color) : solid);
    }
  }
  const int rows = roundEnds ? 1 : 3;  // round ends: only the middle row of quads
  const int startRow = roundEnds ? 1 : 0;
  for (int i = startRow; i < startRow + rows; ++i) {
    for (int j = 0; j < 3; ++j) {
      const int p = first + 4 * i + j;
      AddQuad(p, p + 1, p + 5, p + 4);
    }
  }
  if (roundEnds) {
    // Caps: half discs about a and b, on the far sides.
    const int n = std::max(4, CircleSegments(halfWidth) / 2);
    for (int end = 0; end < 2; ++end) {
      const engine::Vec2 c = end == 0 ? a : b;
      const float sign = end == 0 ? -1.0f : 1.0f;
      const int middle = AddVertex(c, solid);
      const int ring = static_cast<int>(vertices_.size());
      for (int i = 0; i <= n; ++i) {
        const float t = 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
        // From +v round the far side to -v.
        const float cu = std::sin(t) * sign;
        const float cv = std::cos(t) * sign;
        const engine::Vec2 d{u.x * cu + v.x * cv, u.y * cu + v.y * cv};
        AddVertex({c.x + d.x * std::max(0.0f, halfWidth - kFeather),
                   c.y + d.y * std::max(0.0f, halfWidth - kFeather)},
                  solid);
        AddVertex({c.x + d.x * (halfWidth + kFeather), c.y + d.y * (halfWidth + kFeather)}, Clear(color));
      }
      for (int i = 0; i < n; ++i) {
        const int p = ring + 2 * i;
        AddTriangle(middle, p, p + 2);
        AddQuad(p, p + 1, p + 3, p + 2);
      }
    }
    // Round ends join the band along a and b: its middle row starts and stops there, so the band's solid
    // core and the caps' solid cores meet edge to edge.
  }
}

bool ShapeBatch::Reached(engine::Vec2 centre, float radius, int shape) const {
  // A pixel of slack: a rasterizer rounds where an edge falls.
  constexpr float kSlack = 1.0f;
  for (int i = 0; i < shape; ++i) {
    const Extent& e = extents_[static_cast<std::size_t>(i)];
    const engine::Vec2 ab{e.b.x - e.a.x, e.b.y - e.a.y};
    const float length2 = ab.x * ab.x + ab.y * ab.y;
    // The nearest point of the segment to the centre.
    float t = 0.0f;
    if (length2 > 0.0f)
      t = std::clamp(((centre.x - e.a.x) * ab.x + (centre.y - e.a.y) * ab.y) / length2, 0.0f, 1.0f);
    const float d = std::hypot(centre.x - (e.a.x + ab.x * t), centre.y - (e.a.y + ab.y * t));
    if (d - radius < e.outer + kSlack && d + radius > e.inner - kSlack) return true;
  }
  return false;
}

void ShapeBatch::Flush(DrawList& list) {
  if (!indices_.empty()) {
    solid_.clear();
    blended_.clear();
    std::size_t next = 0;  // the first index not yet sorted
    for (const Inside& in : insides_) {
      // A translucent inside shows what lies under it, which must be drawn first.
      const bool goesFirst = in.opaque && !Reached(in.centre, in.radius, in.shape);
      if (!goesFirst) continue;
      blended_.insert(blended_.end(), indices_.begin() + static_cast<std::ptrdiff_t>(next),
                      indices_.begin() + in.firstIndex);
      solid_.insert(solid_.end(), indices_.begin() + in.firstIndex, indices_.begin() + in.endIndex);
      next = static_cast<std::size_t>(in.endIndex);
    }
    const int vertexCount = static_cast<int>(vertices_.size());
    if (solid_.empty()) {
      SDL_SetRenderDrawBlendMode(list.renderer(), SDL_BLENDMODE_BLEND);
      list.Geometry(nullptr, vertices_.data(), vertexCount, indices_.data(),
                    static_cast<int>(indices_.size()));
    } else {
      blended_.insert(blended_.end(), indices_.begin() + static_cast<std::ptrdiff_t>(next), indices_.end());
      SDL_SetRenderDrawBlendMode(list.renderer(), SDL_BLENDMODE_NONE);
      list.Geometry(nullptr, vertices_.data(), vertexCount, solid_.data(), static_cast<int>(solid_.size()));
      SDL_SetRenderDrawBlendMode(list.renderer(), SDL_BLENDMODE_BLEND);
      list.Geometry(nullptr, vertices_.data(), vertexCount, blended_.data(),
                    static_cast<int>(blended_.size()));
    }
  }
  vertices_.clear();
  indices_.clear();
  extents_.clear();
  insides_.clear();
}

}  // namespace platform
