// A button's states show on screen: lighter under the mouse, darker while held, a ring around the keyboard
// focus, faded when it cannot be used.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/node.hpp"
#include "engine/ui/ui.hpp"
#include "support/render_fixture.hpp"

namespace platform {
namespace {

int Brightness(SDL_Color c) { return c.r + c.g + c.b; }

TEST(RenderButtonStates, EachStateChangesTheFace) {
  support::DrawnSession d({540.0f, 960.0f});
  d.Frames(80);  // the menu's entrance is over
  engine::Node* node = d.session->world().Find("BtnStart");
  ASSERT_NE(node, nullptr);
  auto* button = node->GetComponent<engine::Button>();
  const auto at = engine::PlaceOnScreen(*node->GetComponent<engine::RectTransform>(), {540.0f, 960.0f});
  ASSERT_TRUE(at.has_value());
  const int fx = static_cast<int>(at->rect.x + at->rect.w * 0.3f);
  const int fy = static_cast<int>(at->rect.y + at->rect.h * 0.45f);
  const auto face = [&] {
    d.Frames(1);
    return Brightness(d.target->PixelAt(fx, fy));
  };
  const int normal = face();
  button->hovered = true;
  EXPECT_GT(face(), normal + 20) << "hovered";
  button->hovered = false;
  button->pressed = true;
  EXPECT_LT(face(), normal - 20) << "pressed";
  button->pressed = false;
  const int ringX = static_cast<int>(at->rect.x + at->rect.w * 0.5f);
  const int ringY = static_cast<int>(at->rect.y) - 5;  // just above the face
  d.Frames(1);
  const int before = Brightness(d.target->PixelAt(ringX, ringY));
  button->focused = true;
  d.Frames(1);
  EXPECT_LT(Brightness(d.target->PixelAt(ringX, ringY)), before + 200) << "no ring while the pointer is used";
  button->focusRing = true;
  d.Frames(1);
  EXPECT_GT(Brightness(d.target->PixelAt(ringX, ringY)), before + 200) << "the focus ring";
  button->focused = false;
  button->focusRing = false;
  button->interactable = false;
  EXPECT_LT(face(), normal - 60) << "not interactable: faded over the dark board";
}

// The banner is white and spans the screen: its ring comes inside it at the screen's edges, white with a
// dark edge, and so shows there.
TEST(RenderButtonStates, TheFocusRingShowsOnTheWhiteBanner) {
  support::DrawnSession d({540.0f, 960.0f});
  d.Frames(80);
  engine::Node* banner = d.session->world().Find("AdBanner");
  ASSERT_NE(banner, nullptr);
  const auto at = engine::PlaceOnScreen(*banner->GetComponent<engine::RectTransform>(), {540.0f, 960.0f});
  ASSERT_TRUE(at.has_value());
  const int y = static_cast<int>(at->rect.y + at->rect.h * 0.5f);
  const auto darkest = [&] {
    d.Frames(1);
    int least = 255 * 3;
    for (int x = 0; x < 7; ++x) least = std::min(least, Brightness(d.target->PixelAt(x, y)));
    return least;
  };
  EXPECT_GT(darkest(), 600) << "the banner's own left edge is white";
  auto* button = banner->GetComponent<engine::Button>();
  button->focused = true;
  button->focusRing = true;
  EXPECT_LT(darkest(), 200) << "the ring's dark edge shows on it";
}

}  // namespace
}  // namespace platform
