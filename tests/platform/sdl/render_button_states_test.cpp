// A button's states show on screen: lighter under the mouse, darker while held, a ring around the keyboard
// focus, faded when it cannot be used.

#include <gtest/gtest.h>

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
  EXPECT_GT(Brightness(d.target->PixelAt(ringX, ringY)), before + 200) << "the focus ring";
  button->focused = false;
  button->interactable = false;
  EXPECT_LT(face(), normal - 60) << "not interactable: faded over the dark board";
}

}  // namespace
}  // namespace platform
