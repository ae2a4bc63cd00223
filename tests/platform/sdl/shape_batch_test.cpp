// Shapes as the batch tessellates them: in a translucent colour every pixel inside shows the colour blended
// once (a pixel left out or drawn twice would show), the soft edge stays within its pixel on either side,
// and the outside is untouched.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/sdl/draw_list.hpp"
#include "platform/sdl/shape_batch.hpp"
#include "support/render_fixture.hpp"

namespace platform {
namespace {

constexpr int kSize = 96;
constexpr engine::Vec2 kCentre{47.3f, 48.6f};
constexpr SDL_Color kColour{255, 255, 255, 128};  // over black: the red channel is the coverage, halved

// The red channel of every pixel after `draw` adds shapes to a black target.
std::vector<Uint8> Drawn(const std::function<void(ShapeBatch&)>& draw) {
  auto target = support::DrawnSession::MakeTarget({kSize, kSize});
  DrawList list(target->renderer());
  SDL_SetRenderDrawColor(target->renderer(), 0, 0, 0, 255);
  list.Clear();
  ShapeBatch batch;
  draw(batch);
  batch.Flush(list);
  EXPECT_EQ(list.Replay(), "");
  std::vector<Uint8> pixels(kSize * kSize * 4);
  SDL_RenderReadPixels(target->renderer(), nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), kSize * 4);
  std::vector<Uint8> red(kSize * kSize);
  for (int i = 0; i < kSize * kSize; ++i) red[i] = pixels[4 * i];
  return red;
}

// Checks every pixel against `inside` (pixel centre's distance from the centre -> whether it lies wholly
// inside the shape's solid part) and `outside` (wholly beyond its soft edge). SDL's software rasterizer
// places vertices to about a pixel, so both keep two pixels from the edge.
void ExpectSolidAndClear(const std::vector<Uint8>& red, const std::function<bool(float)>& inside,
                         const std::function<bool(float)>& outside) {
  int wrongInside = 0;
  int wrongOutside = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float d =
          std::hypot(static_cast<float>(x) + 0.5f - kCentre.x, static_cast<float>(y) + 0.5f - kCentre.y);
      const int v = red[y * kSize + x];
      if (inside(d) && std::abs(v - 128) > 2) ++wrongInside;
      if (outside(d) && v != 0) ++wrongOutside;
    }
  }
  EXPECT_EQ(wrongInside, 0) << "pixels inside not blended exactly once";
  EXPECT_EQ(wrongOutside, 0) << "pixels drawn beyond the soft edge";
}

TEST(ShapeBatch, ADiscFillsItsInsideOnceAndFadesOnlyAtItsEdge) {
  for (const float radius : {6.0f, 13.7f, 40.2f}) {
    SCOPED_TRACE(radius);
    ExpectSolidAndClear(
        Drawn([&](ShapeBatch& b) { b.Disc(kCentre, radius, kColour); }),
        [&](float d) { return d < radius - 2.0f; }, [&](float d) { return d > radius + 2.0f; });
  }
}

TEST(ShapeBatch, ARingFillsItsBandOnceAndFadesOnlyAtItsEdges) {
  for (const float width : {2.0f, 3.4f, 9.0f}) {
    SCOPED_TRACE(width);
    const float radius = 30.0f;
    const float half = width * 0.5f;
    ExpectSolidAndClear(
        Drawn([&](ShapeBatch& b) { b.Ring(kCentre, radius, width, kColour); }),
        [&](float d) { return std::fabs(d - radius) < half - 2.0f; },
        [&](float d) { return std::fabs(d - radius) > half + 2.0f; });
  }
}

}  // namespace
}  // namespace platform
