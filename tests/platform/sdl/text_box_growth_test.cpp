// A text far too long for its control, laid out with the real fonts: the drawing grows the control to hold
// it at its smallest size and moves the control above out of its way; the state's text box agrees.

#include <gtest/gtest.h>

#include "engine/core/node.hpp"
#include "engine/ui/ui.hpp"
#include "platform/sdl/label_box.hpp"
#include "platform/sdl/label_measure.hpp"
#include "scene/fonts.hpp"
#include "support/render_fixture.hpp"

namespace {

constexpr engine::Vec2 kScreen{390, 844};

engine::ScreenPlacement At(engine::Node& n) {
  return *engine::PlaceOnScreen(*n.GetComponent<engine::RectTransform>(), kScreen);
}

bool TextInside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.y >= outer.y - 1.0f && inner.y + inner.h <= outer.y + outer.h + 1.0f;
}

TEST(TextBoxGrowth, ADrawnFrameGrowsAControlToHoldALongTextAndMovesTheControlAboveAside) {
  support::DrawnSession s(kScreen);
  s.Frames(60);
  engine::Node& canvas = *s.session->world().root().Find("Canvas");
  canvas.Find("RateUI/Backdrop")->SetActive(true);
  engine::Node& window = *canvas.Find("RateUI/Backdrop/Window");
  window.GetComponent<engine::RectTransform>()->anchoredPosition.x = 0.0f;
  engine::Node& later = *window.Find("BtnLater");
  engine::Node& text = *later.Find("Text");
  auto& label = *text.GetComponent<engine::Label>();
  label.BindKey("");  // a text of the test's own, not the language's
  label.text = "Vielleicht ein andermal, wenn gerade weniger los ist und ich mehr Ruhe habe";

  platform::LabelMeasure measure(s.log, &Vessik::Duovex::MakeFontLibrary);
  const engine::Rect before = At(later).rect;
  const engine::Rect windowBefore = At(window).rect;
  const auto crammed = measure.TextBox(label, At(text), "");
  ASSERT_TRUE(crammed);
  EXPECT_FALSE(TextInside(*crammed, before)) << "the text is too long for the control as laid out";

  s.Frames(1);
  const engine::Rect grown = At(later).rect;
  const auto fitted = measure.TextBox(label, At(text), "");
  ASSERT_TRUE(fitted);
  EXPECT_GT(grown.h, before.h);
  EXPECT_TRUE(TextInside(*fitted, At(text).rect)) << "the text fits its grown box";
  EXPECT_TRUE(TextInside(*fitted, grown));
  const engine::Rect windowNow = At(window).rect;
  EXPECT_GT(windowNow.h, windowBefore.h);
  EXPECT_NEAR(windowNow.y + windowNow.h - (grown.y + grown.h),
              windowBefore.y + windowBefore.h - (before.y + before.h), 0.01f)
      << "it grows up from the window's bottom, where it is anchored";
  const engine::Rect now = At(*window.Find("BtnNow")).rect;
  EXPECT_LE(now.y + now.h, grown.y + 0.5f) << "the control above moved out of its way";
}

}  // namespace
