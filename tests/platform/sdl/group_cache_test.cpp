// A panel drawn once into a picture of its own: copied while it draws the same, it shows the very pixels it
// shows drawn in place; any change shows in the frame it happens; a group whose picture could differ from
// drawing it in place is always drawn in place.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/node.hpp"
#include "engine/ui/ui.hpp"
#include "platform/sdl/group_cache.hpp"
#include "support/render_fixture.hpp"

namespace platform {
namespace {

std::vector<Uint8> Pixels(SDL_Renderer* renderer, int width, int height) {
  std::vector<Uint8> out(static_cast<std::size_t>(width * height * 4));
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4);
  return out;
}

constexpr int kScreenSide = 48;

// A group of a backdrop and a blended fill over it, drawn twice (the second time from its picture when it
// may be).
struct GroupCase {
  const char* what;
  SDL_BlendMode backdropBlend;
  SDL_FRect backdrop;
  SDL_FRect inner;
  bool clipped;
  bool copied;
};

TEST(GroupCache, CopiesOnlyAGroupOnAnOpaqueWholePixelBackdropThatHoldsItAll) {
  const GroupCase cases[] = {
      {"opaque backdrop holding all", SDL_BLENDMODE_NONE, {4, 8, 36, 30}, {10, 12, 9.5f, 7.25f}, false, true},
      {"blended backdrop", SDL_BLENDMODE_BLEND, {4, 8, 36, 30}, {10, 12, 9.5f, 7.25f}, false, false},
      {"backdrop off whole pixels",
       SDL_BLENDMODE_NONE,
       {4.5f, 8.3f, 35.4f, 29.6f},
       {10, 12, 9, 7},
       false,
       true},
      {"a call beyond the backdrop", SDL_BLENDMODE_NONE, {4, 8, 36, 30}, {30, 12, 15, 7}, false, false},
      {"a clip inside", SDL_BLENDMODE_NONE, {4, 8, 36, 30}, {10, 12, 9, 7}, true, false},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto target = support::DrawnSession::MakeTarget({kScreenSide, kScreenSide});
    SDL_Renderer* r = target->renderer();
    engine::Log log;
    GroupCache cache(r, log);
    DrawList list(r);
    std::vector<Uint8> pictures[2];
    for (int frame = 0; frame < 2; ++frame) {
      list.Reset();
      SDL_SetRenderDrawColor(r, 20, 30, 40, 255);
      list.Clear();
      list.BeginGroup(7);
      SDL_SetRenderDrawBlendMode(r, c.backdropBlend);
      SDL_SetRenderDrawColor(r, 240, 240, 250, 255);
      list.FillRect(c.backdrop);
      if (c.clipped) {
        const SDL_Rect clip{0, 0, 20, 20};
        list.Clip(&clip);
      }
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(r, 200, 60, 30, 120);
      list.FillRect(c.inner);
      if (c.clipped) list.Clip(nullptr);
      list.EndGroup();
      cache.Apply(list);
      EXPECT_EQ(list.Replay(), "");
      pictures[frame] = Pixels(r, kScreenSide, kScreenSide);
      EXPECT_EQ(cache.copied(), frame == 1 && c.copied ? 1u : 0u);
    }
    EXPECT_EQ(pictures[0], pictures[1]) << "the picture shows what drawing in place shows";
  }
}

// A 390 x 844 screen drawn in place (its first frame since a change), then again without a step between:
// twice, as the first frame drawn may leave a texture's tint other than it found it, and the banner is
// drawn from its picture once two frames draw it the same.
struct DrawnTwice {
  explicit DrawnTwice(support::DrawnSession& d) {
    inPlace = Pixels(d.target->renderer(), 390, 844);
    d.renderer.Draw(d.session->world());
    d.renderer.Draw(d.session->world());
    copied = d.renderer.groups().copied();
    fromPicture = Pixels(d.target->renderer(), 390, 844);
  }
  std::vector<Uint8> inPlace;
  std::vector<Uint8> fromPicture;
  std::size_t copied = 0;
};

TEST(GroupCache, TheBannerFromItsPictureIsTheBannerDrawnInPlaceOnTheMenuAndTheBoard) {
  support::DrawnSession d({390.0f, 844.0f});
  d.Frames(90);
  {
    SCOPED_TRACE("menu");
    const DrawnTwice menu(d);
    EXPECT_EQ(menu.copied, 1u);
    EXPECT_EQ(menu.inPlace, menu.fromPicture);
  }
  d.session->StartPlay();
  d.Frames(100);
  engine::Node* gear = d.session->world().Find("BtnSetting");
  {
    SCOPED_TRACE("quiet board");
    const DrawnTwice board(d);
    EXPECT_EQ(board.copied, 1u);
    EXPECT_EQ(board.inPlace, board.fromPicture);
  }
  ASSERT_NE(gear, nullptr);
  auto* ring = gear->GetComponent<engine::Button>();
  ring->focused = ring->focusRing = true;
  d.Frames(1);
  {
    SCOPED_TRACE("the focus ring on the gear");
    const DrawnTwice focused(d);
    EXPECT_EQ(focused.copied, 1u);
    EXPECT_EQ(focused.inPlace, focused.fromPicture);
  }
}

TEST(GroupCache, APressOrTheFocusOnTheBannerShowsInTheFrameItHappens) {
  support::DrawnSession d({390.0f, 844.0f});
  d.Frames(90);
  engine::Node* node = d.session->world().Find("AdBanner");
  ASSERT_NE(node, nullptr);
  auto* banner = node->GetComponent<engine::Button>();
  const DrawnTwice resting(d);
  ASSERT_EQ(resting.copied, 1u);

  banner->pressed = true;
  d.Frames(1);
  const DrawnTwice pressed(d);
  EXPECT_NE(pressed.inPlace, resting.fromPicture) << "the press shows at once, not the resting picture";
  EXPECT_EQ(pressed.copied, 1u);
  EXPECT_EQ(pressed.inPlace, pressed.fromPicture);

  banner->pressed = false;
  d.Frames(1);
  const DrawnTwice released(d);
  EXPECT_EQ(released.inPlace, resting.inPlace) << "released, the banner rests again at once";

  // Its ring comes over the board above it: not a picture of the banner's own, so drawn in place.
  banner->focused = banner->focusRing = true;
  d.Frames(1);
  const DrawnTwice focused(d);
  EXPECT_EQ(focused.copied, 0u);
  EXPECT_NE(focused.inPlace, resting.inPlace);
  EXPECT_EQ(focused.inPlace, focused.fromPicture);
}

}  // namespace
}  // namespace platform
