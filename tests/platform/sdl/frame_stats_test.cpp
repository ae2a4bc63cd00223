// The figures of a frame: the pixels each call covers (clipped to the target, overlaps counted as often
// as they are drawn), which of them blend, the calls and the batches.

#include <gtest/gtest.h>

#include "platform/sdl/draw_list.hpp"
#include "platform/sdl/frame_stats.hpp"
#include "support/render_fixture.hpp"

namespace {

using platform::ClippedArea;

// The expected areas are worked out by hand against a target of 100 x 100, with corners given in
// both directions round, as the sign of the area must not matter.
TEST(ClippedArea, CountsOnlyWhatFallsInsideTheTarget) {
  struct Case {
    const char* what;
    // A triangle fills three of the four places, and count keeps the spare zero point out of the
    // sum.
    SDL_FPoint points[4];
    int count;
    double area;
  };
  // The square over the left edge keeps 10 of its 20 columns, 10 x 20 = 200. The last triangle has
  // an area of 800 and loses the tip below y = 100, which is 20 wide and 20 high: 800 - 200 = 600.
  const Case cases[] = {
      {"a triangle inside", {{10, 10}, {30, 10}, {10, 30}}, 3, 200.0},
      {"the same, the other way round", {{10, 10}, {10, 30}, {30, 10}}, 3, 200.0},
      {"a square half over the left edge", {{-10, 0}, {10, 0}, {10, 20}, {-10, 20}}, 4, 200.0},
      {"a square over a corner", {{90, 90}, {110, 90}, {110, 110}, {90, 110}}, 4, 100.0},
      {"a rectangle larger than the target", {{-50, -50}, {150, -50}, {150, 150}, {-50, 150}}, 4, 10000.0},
      {"a triangle beyond the right edge", {{120, 10}, {140, 10}, {120, 30}}, 3, 0.0},
      {"a triangle with a corner out below", {{0, 80}, {40, 80}, {0, 120}}, 3, 800.0 - 0.5 * 20 * 20},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ClippedArea(c.points, c.count, {0, 0, 100, 100}), c.area, 1e-3) << c.what;
  // From x = 10 to 20 and y = 5 to 20 remain 10 x 15 = 150, which a clip assumed to start at zero
  // would miss.
  const SDL_FPoint square[4] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
  EXPECT_NEAR(ClippedArea(square, 4, {10, 5, 50, 50}), 150.0, 1e-3) << "a clip away from the corner";
}

TEST(DrawListStats, CountCallsBatchesTrianglesAndTheBlendedShare) {
  auto target = support::DrawnSession::MakeTarget({100, 100});
  SDL_Renderer* r = target->renderer();
  // The picture's content does not matter. SDL copies the pixels into the texture, so the surface
  // can be freed at once.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* picture = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  platform::DrawList list(r);
  list.Clear();  // 10000 pixels, unblended
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  list.FillRect({90, 0, 20, 10});  // half off the target: 100 blended
  list.FillRect({0, 0, 10, 10});   // the same state: the same batch; 100 blended
  // Copies blend by the texture's mode, while fills and untextured triangles follow the
  // renderer's, so both are set to tell the two shares apart.
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
  list.Copy(picture, nullptr, {0, 0, 20, 20});                           // 400, unblended
  list.CopyEx(picture, nullptr, {40, 40, 20, 20}, 45.0, SDL_FLIP_NONE);  // turned: still 400
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  const SDL_Vertex v[4] = {{{0, 50}, {255, 255, 255, 255}, {0, 0}},
                           {{20, 50}, {255, 255, 255, 255}, {0, 0}},
                           {{20, 70}, {255, 255, 255, 255}, {0, 0}},
                           {{0, 70}, {255, 255, 255, 255}, {0, 0}}};
  // Four triangles of 200 pixels each make 800, although they cover just 400 different pixels.
  const int twice[12] = {0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3};  // drawn over itself: counted twice
  list.Geometry(nullptr, v, 4, twice, 12);

  const platform::FrameStats stats = list.Stats(100, 100);
  EXPECT_EQ(stats.calls, 6);
  EXPECT_EQ(stats.batches, 4) << "the clear, the fills, the copies, the triangles";
  // Each fill and copy counts as two triangles, the geometry call as four and the clear as none:
  // 12 in all.
  EXPECT_EQ(stats.triangles, 2u + 2u + 2u + 2u + 4u);
  EXPECT_NEAR(stats.covered, 10000 + 100 + 100 + 400 + 400 + 800, 0.5);
  EXPECT_NEAR(stats.blended, 100 + 100 + 800, 0.5);
  // 11800 covered pixels over a target of 10000.
  EXPECT_NEAR(stats.coveredScreens(), 1.18, 1e-4);
  SDL_DestroyTexture(picture);
}

TEST(SceneRendererStats, AFrameLeftOutShadesNothing) {
  support::DrawnSession s({270.0f, 480.0f});
  s.renderer.SkipUnchanged(true);
  s.renderer.CountFrames(true);
  s.Frames(300);  // the menu settles
  s.Frames(1);
  s.Frames(1);
  // Had this frame been drawn, the zeros expected below would say nothing about a skipped one.
  ASSERT_FALSE(s.renderer.drawn());
  EXPECT_EQ(s.renderer.stats().calls, 0);
  EXPECT_EQ(s.renderer.stats().covered, 0.0);
  // Nothing in the scene has changed, so the next frame is drawn only because of this call.
  s.renderer.Invalidate();
  s.Frames(1);
  EXPECT_GT(s.renderer.stats().calls, 3);
  // The clear alone covers exactly one screen, so anything drawn on it lifts the figure above 1.
  EXPECT_GT(s.renderer.stats().coveredScreens(), 1.0) << "the clear and what is drawn on it";
}

}  // namespace
