#include "platform/sdl/nine_slice.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

SlicePlan PlanNineSlice(int pictureWidth, int pictureHeight, float border, const SDL_FRect& target,
                        float scale) {
  SlicePlan plan;
  const int b = std::clamp(static_cast<int>(border), 0, std::min(pictureWidth, pictureHeight) / 2);
  // The drawn border: the picture's border at the element's scale, but never more than half the target.
  float bx = b * scale;
  float by = b * scale;
  if (2.0f * bx > target.w) bx = target.w * 0.5f;
  if (2.0f * by > target.h) by = target.h * 0.5f;
  const int sx[4] = {0, b, pictureWidth - b, pictureWidth};
  const int sy[4] = {0, b, pictureHeight - b, pictureHeight};
  // Every edge on a whole pixel: pieces that meet between pixels leave a seam in a software render.
  const float x0 = std::round(target.x);
  const float y0 = std::round(target.y);
  const float x3 = std::round(target.x + target.w);
  const float y3 = std::round(target.y + target.h);
  const float tx[4] = {x0, std::round(x0 + bx), std::round(x3 - bx), x3};
  const float ty[4] = {y0, std::round(y0 + by), std::round(y3 - by), y3};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const SDL_Rect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      const SDL_FRect t{tx[col], ty[row], tx[col + 1] - tx[col], ty[row + 1] - ty[row]};
      if (s.w <= 0 || s.h <= 0 || t.w <= 0.0f || t.h <= 0.0f) continue;
      plan.pieces[static_cast<std::size_t>(plan.count++)] = {s, t};
    }
  }
  return plan;
}

SliceMesh MeshOf(const SlicePlan& plan, int pictureWidth, int pictureHeight, SDL_Color color) {
  SliceMesh mesh;
  if (pictureWidth <= 0 || pictureHeight <= 0) return mesh;
  const float tw = static_cast<float>(pictureWidth);
  const float th = static_cast<float>(pictureHeight);
  for (int i = 0; i < plan.count; ++i) {
    const SlicePiece& p = plan.pieces[static_cast<std::size_t>(i)];
    const float u0 = static_cast<float>(p.source.x) / tw;
    const float v0 = static_cast<float>(p.source.y) / th;
    const float u1 = static_cast<float>(p.source.x + p.source.w) / tw;
    const float v1 = static_cast<float>(p.source.y + p.source.h) / th;
    const float x1 = p.target.x + p.target.w;
    const float y1 = p.target.y + p.target.h;
    const int first = mesh.vertexCount;
    // The corners in the order a copy lays them: top left, top right, bottom right, bottom left.
    const SDL_Vertex corners[4] = {{{p.target.x, p.target.y}, color, {u0, v0}},
                                   {{x1, p.target.y}, color, {u1, v0}},
                                   {{x1, y1}, color, {u1, v1}},
                                   {{p.target.x, y1}, color, {u0, v1}}};
    for (const SDL_Vertex& v : corners) mesh.vertices[static_cast<std::size_t>(mesh.vertexCount++)] = v;
    for (const int k : {0, 1, 2, 0, 2, 3})
      mesh.indices[static_cast<std::size_t>(mesh.indexCount++)] = first + k;
  }
  return mesh;
}

}  // namespace platform
