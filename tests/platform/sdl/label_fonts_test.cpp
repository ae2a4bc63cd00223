// Fonts set up elsewhere and handed to the labels later: a label drawn before they arrive waits for them
// instead of making a second font library.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.hpp"
#include "platform/desktop/fontconfig_font_library.hpp"
#include "platform/sdl/label_textures.hpp"

namespace platform {
namespace {

// A software renderer on a small surface needs no window. The surface must be made first and freed
// last, because the renderer draws into it; the member order and the destructor see to both.
struct SurfaceRenderer {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~SurfaceRenderer() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

// The callback hands over the fonts before it returns, so the Get that called it can already draw
// with them. The second Get finds them in place, and the count stays at 1.
TEST(LabelFonts, ALabelDrawnBeforeTheFontsArriveAsksForThemOnceAndIsDrawnWithThem) {
  SurfaceRenderer target;
  ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
  engine::Log log;
  platform::LabelTextures labels(target.renderer, log, nullptr);
  int asked = 0;
  labels.AwaitFonts([&] {
    ++asked;
    labels.AdoptFonts(std::make_unique<platform::FontconfigFontLibrary>(), "");
  });
  EXPECT_FALSE(labels.fontsLoaded()) << "nothing is set up before a label needs it";

  EXPECT_NE(labels.Get("Start", {}).texture, nullptr);
  EXPECT_NE(labels.Get("Level 1", {}).texture, nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(labels.fontsLoaded());
}

// This callback supplies no fonts, so the texture can come only from those adopted beforehand.
TEST(LabelFonts, FontsAdoptedAheadLeaveTheWaitUncalled) {
  SurfaceRenderer target;
  engine::Log log;
  platform::LabelTextures labels(target.renderer, log, nullptr);
  bool asked = false;
  labels.AwaitFonts([&] { asked = true; });
  labels.AdoptFonts(std::make_unique<platform::FontconfigFontLibrary>(), "");
  EXPECT_NE(labels.Get("Start", {}).texture, nullptr);
  EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace platform
