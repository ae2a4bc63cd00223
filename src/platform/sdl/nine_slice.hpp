#pragma once
// 9-slice placement: the picture's corners keep their size, its edges stretch along one axis and its middle
// along both. Borders are in picture pixels and drawn at `scale` screen pixels per picture pixel, shrunk
// together when the target is smaller than the two borders.

#include <SDL2/SDL.h>

#include <array>

namespace platform {

struct SlicePiece {
  SDL_Rect source;   // picture pixels
  SDL_FRect target;  // screen pixels
};

// Up to nine pieces; pieces of zero size are left out, and `count` says how many are used.
struct SlicePlan {
  std::array<SlicePiece, 9> pieces{};
  int count = 0;
};

SlicePlan PlanNineSlice(int pictureWidth, int pictureHeight, float border, const SDL_FRect& target,
                        float scale);

// The pieces of a plan as one textured mesh, every vertex in `color`: drawn by one SDL_RenderGeometry call
// instead of a copy per piece (a software renderer pays for every call).
struct SliceMesh {
  std::array<SDL_Vertex, 4 * 9> vertices{};
  std::array<int, 6 * 9> indices{};
  int vertexCount = 0;
  int indexCount = 0;
};

SliceMesh MeshOf(const SlicePlan& plan, int pictureWidth, int pictureHeight, SDL_Color color);

}  // namespace platform
