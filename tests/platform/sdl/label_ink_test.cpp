// A label's texture keeps only its ink: the bounds of the pixels that are not fully transparent.

#include <gtest/gtest.h>

#include "platform/sdl/label_textures.hpp"

namespace platform {
namespace {

TEST(LabelInk, BoundsHoldEveryPixelWithAlpha) {
  struct Case {
    const char* what;
    std::vector<SDL_Point> inked;  // pixels given alpha 1 of 255 on a clear 20 x 10 surface
    SDL_Rect expected;
  };
  const Case cases[] = {
      {"nothing", {}, {0, 0, 0, 0}},
      {"one pixel", {{7, 3}}, {7, 3, 1, 1}},
      {"corners", {{0, 0}, {19, 9}}, {0, 0, 20, 10}},
      {"a stroke and a dot", {{4, 2}, {5, 2}, {6, 2}, {12, 8}}, {4, 2, 9, 7}},
  };
  for (const Case& c : cases) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 0));  // white but clear: no ink
    for (const SDL_Point& p : c.inked) {
      const SDL_Rect r{p.x, p.y, 1, 1};
      SDL_FillRect(s, &r, SDL_MapRGBA(s->format, 0, 0, 0, 1));
    }
    const SDL_Rect ink = platform::InkBounds(s);
    EXPECT_EQ(ink.x, c.expected.x) << c.what;
    EXPECT_EQ(ink.y, c.expected.y) << c.what;
    EXPECT_EQ(ink.w, c.expected.w) << c.what;
    EXPECT_EQ(ink.h, c.expected.h) << c.what;
    SDL_FreeSurface(s);
  }
  SDL_Surface* opaque = SDL_CreateRGBSurfaceWithFormat(0, 5, 4, 32, SDL_PIXELFORMAT_RGB888);
  const SDL_Rect all = platform::InkBounds(opaque);
  EXPECT_EQ(all.w * all.h, 20) << "without alpha every pixel is ink";
  SDL_FreeSurface(opaque);
}

}  // namespace
}  // namespace platform
