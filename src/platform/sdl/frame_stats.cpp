#include "platform/sdl/frame_stats.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A convex polygon's corners; clipping a triangle or a quad by four edges adds at most four.
constexpr int kMaxCorners = 12;

// Keeps the part of `in` where `inside` holds, cutting each edge that crosses the line (Sutherland and
// Hodgman). `along` gives a point's signed distance to the line, positive inside.
template <class Distance>
int ClipBy(const SDL_FPoint* in, int count, SDL_FPoint* out, Distance along) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const SDL_FPoint a = in[i];
    const SDL_FPoint b = in[(i + 1) % count];
    const float da = along(a);
    const float db = along(b);
    if (da >= 0.0f) out[n++] = a;
    if ((da >= 0.0f) != (db >= 0.0f)) {
      const float t = da / (da - db);
      out[n++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
  }
  return n;
}

double ShoelaceArea(const SDL_FPoint* p, int count) {
  double twice = 0.0;
  for (int i = 0; i < count; ++i) {
    const SDL_FPoint a = p[i];
    const SDL_FPoint b = p[(i + 1) % count];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return std::fabs(twice) * 0.5;
}

}  // namespace

double ClippedArea(const SDL_FPoint* points, int count, const SDL_FRect& clip) {
  const float left = clip.x;
  const float top = clip.y;
  const float right = clip.x + clip.w;
  const float bottom = clip.y + clip.h;
  if (count < 3 || count > 4) return 0.0;
  float x0 = points[0].x;
  float x1 = x0;
  float y0 = points[0].y;
  float y1 = y0;
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, points[i].x);
    x1 = std::max(x1, points[i].x);
    y0 = std::min(y0, points[i].y);
    y1 = std::max(y1, points[i].y);
  }
  if (x1 <= left || y1 <= top || x0 >= right || y0 >= bottom) return 0.0;
  if (x0 >= left && y0 >= top && x1 <= right && y1 <= bottom) return ShoelaceArea(points, count);
  SDL_FPoint a[kMaxCorners];
  SDL_FPoint b[kMaxCorners];
  int n = ClipBy(points, count, a, [left](SDL_FPoint p) { return p.x - left; });
  n = ClipBy(a, n, b, [right](SDL_FPoint p) { return right - p.x; });
  n = ClipBy(b, n, a, [top](SDL_FPoint p) { return p.y - top; });
  n = ClipBy(a, n, b, [bottom](SDL_FPoint p) { return bottom - p.y; });
  return n >= 3 ? ShoelaceArea(b, n) : 0.0;
}

}  // namespace platform
