// Shapes as the batch tessellates them: in a translucent colour every pixel inside shows the colour blended
// once (a pixel left out or drawn twice would show), the soft edge stays within its pixel on either side,
// and the outside is untouched.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/sdl/draw_list.hpp"
#include "platform/sdl/shape_batch.hpp"
#include "support/render_fixture.hpp"

namespace platform {
namespace {

constexpr int kPictureSize = 96;
constexpr engine::Vec2 kCentre{47.3f, 48.6f};
constexpr SDL_Color kColour{255, 255, 255, 128};  // over black: the red channel is the coverage, halved

// The red channel of every pixel after `draw` adds shapes to a black target.
std::vector<Uint8> Drawn(const std::function<void(ShapeBatch&)>& draw) {
  auto target = support::DrawnSession::MakeTarget({kPictureSize, kPictureSize});
  DrawList list(target->renderer());
  SDL_SetRenderDrawColor(target->renderer(), 0, 0, 0, 255);
  list.Clear();
  ShapeBatch batch;
  draw(batch);
  batch.Flush(list);
  EXPECT_EQ(list.Replay(), "");
  std::vector<Uint8> pixels(kPictureSize * kPictureSize * 4);
  SDL_RenderReadPixels(target->renderer(), nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(),
                       kPictureSize * 4);
  std::vector<Uint8> red(kPictureSize * kPictureSize);
  for (int i = 0; i < kPictureSize * kPictureSize; ++i) red[i] = pixels[4 * i];
  return red;
}

// Checks every pixel against `inside` (pixel centre's distance from the centre -> whether it lies wholly
// inside the shape's solid part) and `outside` (wholly beyond its soft edge). SDL's software rasterizer
// places vertices to about a pixel, so both keep two pixels from the edge.
void ExpectSolidAndClear(const std::vector<Uint8>& red, const std::function<bool(float)>& inside,
                         const std::function<bool(float)>& outside) {
  int wrongInside = 0;
  int wrongOutside = 0;
  for (int y = 0; y < kPictureSize; ++y) {
    for (int x = 0; x < kPictureSize; ++x) {
      const float d =
          std::hypot(static_cast<float>(x) + 0.5f - kCentre.x, static_cast<float>(y) + 0.5f - kCentre.y);
      const int v = red[y * kPictureSize + x];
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

// The shapes of a small board: a rim, a dot in its middle and one on it, a translucent dot alone and one
// over the middle dot, a stick and a dot on it; each is flushed on its own when `apart`.
struct Scene {
  std::vector<Uint8> pixels;
  std::size_t calls = 0;
};
Scene DrawScene(bool apart) {
  auto target = support::DrawnSession::MakeTarget({kPictureSize, kPictureSize});
  DrawList list(target->renderer());
  SDL_SetRenderDrawColor(target->renderer(), 20, 40, 60, 255);
  list.Clear();
  ShapeBatch batch;
  const auto next = [&] {
    if (apart) batch.Flush(list);
  };
  batch.Ring({48.0f, 48.0f}, 30.0f, 3.0f, {255, 255, 255, 255});
  next();
  batch.Disc({48.0f, 48.0f}, 10.0f, {255, 0, 0, 255});  // in the rim's hole: first, unblended
  next();
  batch.Disc({48.0f, 18.5f}, 8.0f, {0, 255, 0, 255});  // on the rim: after it
  next();
  batch.Disc({82.0f, 84.0f}, 9.0f, {0, 0, 255, 128});  // translucent: blended, in its turn
  next();
  batch.Disc({52.0f, 48.0f}, 6.0f, {255, 255, 0, 128});  // over the red dot: blended over it
  next();
  batch.Bar({8.0f, 86.0f}, {40.0f, 86.0f}, 2.0f, {255, 0, 255, 255}, true);
  next();
  batch.Disc({25.0f, 88.0f}, 5.0f, {0, 255, 255, 255});  // on the stick: after it
  batch.Flush(list);
  EXPECT_EQ(list.Replay(), "");
  Scene out;
  out.calls = list.size();
  out.pixels.resize(kPictureSize * kPictureSize * 4);
  SDL_RenderReadPixels(target->renderer(), nullptr, SDL_PIXELFORMAT_ABGR8888, out.pixels.data(),
                       kPictureSize * 4);
  return out;
}

// The solid insides that no earlier shape reaches are drawn first and unblended, the rest blended after
// them: the picture is the one of every shape drawn in its turn.
TEST(ShapeBatch, SolidInsidesGoFirstUnblendedWithTheSamePicture) {
  const Scene oneByOne = DrawScene(true);
  const Scene batched = DrawScene(false);
  EXPECT_EQ(batched.calls, 3u) << "the clear, the solid insides, the blended rest";
  int differ = 0;
  int most = 0;
  for (std::size_t i = 0; i < batched.pixels.size(); ++i) {
    const int d = std::abs(batched.pixels[i] - oneByOne.pixels[i]);
    most = std::max(most, d);
    if (d > 0) ++differ;
  }
  EXPECT_EQ(differ, 0) << "channels apart by up to " << most;
}

}  // namespace
}  // namespace platform
