// A 9-slice drawn as one mesh: each piece's quad sits on its target and samples exactly its source.

#include <gtest/gtest.h>

#include "platform/sdl/nine_slice.hpp"

namespace platform {
namespace {

TEST(NineSliceMesh, EveryPieceSamplesItsSourceOnItsTarget) {
  struct Case {
    int w, h;
    float border;
    SDL_FRect target;
    float scale;
  };
  const Case cases[] = {
      {256, 128, 40.0f, {10.3f, 20.6f, 300.0f, 90.0f}, 0.75f},  // all nine pieces
      {256, 128, 40.0f, {0.0f, 0.0f, 30.0f, 20.0f}, 1.0f},      // borders shrunk, no middle row or column
      {64, 64, 0.0f, {5.0f, 5.0f, 50.0f, 50.0f}, 1.0f},         // no border: the middle only
  };
  const SDL_Color tint{10, 20, 30, 40};
  for (const Case& c : cases) {
    const platform::SlicePlan plan = platform::PlanNineSlice(c.w, c.h, c.border, c.target, c.scale);
    const platform::SliceMesh mesh = platform::MeshOf(plan, c.w, c.h, tint);
    ASSERT_EQ(mesh.vertexCount, 4 * plan.count);
    ASSERT_EQ(mesh.indexCount, 6 * plan.count);
    for (int i = 0; i < plan.count; ++i) {
      const platform::SlicePiece& p = plan.pieces[static_cast<std::size_t>(i)];
      const SDL_Vertex& lo = mesh.vertices[static_cast<std::size_t>(4 * i)];
      const SDL_Vertex& hi = mesh.vertices[static_cast<std::size_t>(4 * i + 2)];
      EXPECT_FLOAT_EQ(lo.position.x, p.target.x);
      EXPECT_FLOAT_EQ(lo.position.y, p.target.y);
      EXPECT_FLOAT_EQ(hi.position.x, p.target.x + p.target.w);
      EXPECT_FLOAT_EQ(hi.position.y, p.target.y + p.target.h);
      EXPECT_FLOAT_EQ(lo.tex_coord.x * static_cast<float>(c.w), static_cast<float>(p.source.x));
      EXPECT_FLOAT_EQ(lo.tex_coord.y * static_cast<float>(c.h), static_cast<float>(p.source.y));
      EXPECT_FLOAT_EQ(hi.tex_coord.x * static_cast<float>(c.w), static_cast<float>(p.source.x + p.source.w));
      EXPECT_FLOAT_EQ(hi.tex_coord.y * static_cast<float>(c.h), static_cast<float>(p.source.y + p.source.h));
      EXPECT_EQ(lo.color.a, tint.a);
    }
    // Two triangles a piece, within the piece's own four corners.
    for (int k = 0; k < mesh.indexCount; ++k)
      EXPECT_EQ(mesh.indices[static_cast<std::size_t>(k)] / 4, k / 6) << "index " << k;
  }
}

}  // namespace
}  // namespace platform
