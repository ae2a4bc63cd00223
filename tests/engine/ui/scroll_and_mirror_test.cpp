// Placement inside a scrolled list (offset, clipping, presses, the ends of the list) and a mirrored canvas
// whose safe area narrows a wide screen.

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui.hpp"

namespace engine {
namespace {

struct ScrollWorld {
  Log log;
  MemoryStore store;
  World world{log, store};
  Node& canvas = world.CreateNode("Canvas");
  ScrollWorld() {
    canvas.AddComponentWith<Canvas>([](Canvas& c) {
      c.referenceResolution = {720, 1280};
      c.matchWidthOrHeight = 0.0f;
    });
  }
};

// A 400-unit view at the canvas's middle over ten 100-unit rows with an image and a button each.
struct ListScene {
  ScrollWorld w;
  Node& list = w.world.CreateNode("List", &w.canvas);
  ScrollView& view = list.AddComponent<ScrollView>();
  static constexpr Vec2 kScreen{720, 1280};
  ListScene() {
    list.AddComponentWith<RectTransform>([](RectTransform& r) { r.sizeDelta = {300, 400}; });
    for (int i = 0; i < 10; ++i) {
      Node& row = w.world.CreateNode("Row" + std::to_string(i), &list);
      row.AddComponentWith<RectTransform>([i](RectTransform& r) {
        r.anchorMin = r.anchorMax = {0.5f, 1.0f};
        r.sizeDelta = {300, 100};
        r.anchoredPosition = {0, -50.0f - 100.0f * static_cast<float>(i)};
      });
      row.AddComponent<Image>();
      row.AddComponent<Button>();
    }
  }
  ScreenPlacement At(int row) const {
    return *PlaceOnScreen(*list.GetChild(row)->GetComponent<RectTransform>(), kScreen);
  }
};

TEST(ScrollViewTest, RowsMoveByTheOffsetShowOnlyInTheViewAndStopAtTheEnds) {
  ListScene s;
  EXPECT_FLOAT_EQ(s.view.ContentHeight(), 1000.0f);
  EXPECT_FLOAT_EQ(s.view.MaxOffset(ListScene::kScreen), 600.0f);
  // The view spans y 440 to 840 of the screen.
  EXPECT_FLOAT_EQ(s.At(0).rect.y, 440.0f);
  EXPECT_TRUE(s.At(0).clipped);
  EXPECT_FLOAT_EQ(s.At(5).Visible().h, 0.0f) << "below the view";

  s.view.ScrollBy(150.0f, ListScene::kScreen);
  EXPECT_FLOAT_EQ(s.At(0).rect.y, 290.0f);
  EXPECT_FLOAT_EQ(s.At(1).Visible().y, 440.0f) << "half of row 1 is cut at the view's top";
  EXPECT_FLOAT_EQ(s.At(1).Visible().h, 50.0f);
  // A press where the hidden part of row 1 lies reaches nothing; its shown half takes it.
  EXPECT_EQ(HitTestButton(s.w.world.root(), {360, 420}, ListScene::kScreen), nullptr);
  EXPECT_EQ(HitTestButton(s.w.world.root(), {360, 460}, ListScene::kScreen),
            s.list.GetChild(1)->GetComponent<Button>());

  s.view.ScrollBy(5000.0f, ListScene::kScreen);
  EXPECT_FLOAT_EQ(s.view.offset, 600.0f);
  s.view.ScrollBy(-5000.0f, ListScene::kScreen);
  EXPECT_FLOAT_EQ(s.view.offset, 0.0f);

  s.view.ScrollToShow(*s.list.GetChild(7), ListScene::kScreen);
  EXPECT_FLOAT_EQ(s.view.offset, 400.0f) << "just far enough: row 7 at the view's bottom";
  s.view.ScrollToShow(*s.list.GetChild(2), ListScene::kScreen);
  EXPECT_FLOAT_EQ(s.view.offset, 200.0f) << "row 2 at the view's top";
  s.view.ScrollToCentre(*s.list.GetChild(9), ListScene::kScreen);
  EXPECT_FLOAT_EQ(s.view.offset, 600.0f) << "the last row centres only as far as the list goes";
}

TEST(MirroredCanvasTest, ACornerControlOfANarrowedSafeAreaKeepsOnTheScreenAtTheOtherCorner) {
  ScrollWorld w;
  w.canvas.GetComponent<Canvas>()->rightToLeft = true;
  Node& band = w.world.CreateNode("Band", &w.canvas);
  band.AddComponent<RectTransform>().Stretch();
  band.AddComponentWith<SafeArea>([](SafeArea& a) { a.maxAspect = 0.75f; });
  Node& corner = w.world.CreateNode("Corner", &band);
  auto& rt = corner.AddComponentWith<RectTransform>([](RectTransform& r) {
    r.anchorMin = r.anchorMax = r.pivot = {1, 1};
    r.sizeDelta = {100, 100};
  });
  // 1280x720 follows the width: 1280 px for 720 units; the band is 0.75 x its height wide, centred.
  const Vec2 screen{1280, 720};
  const auto at = PlaceOnScreen(rt, screen);
  ASSERT_TRUE(at.has_value());
  const float scale = 1280.0f / 720.0f;
  const float bandWidth = 0.75f * 720.0f;  // pixels
  const float bandLeft = (1280.0f - bandWidth) * 0.5f;
  EXPECT_NEAR(at->rect.x, bandLeft, 0.01f)
      << "the right corner mirrored to the band's left, not the screen's";
  EXPECT_NEAR(at->rect.w, 100.0f * scale, 0.01f);
  EXPECT_GE(at->rect.x, 0.0f);
  EXPECT_LE(at->rect.x + at->rect.w, 1280.0f);
}

// A phone's home indicator takes the touches along the bottom edge: a strip that lifts keeps its size and
// rises above the inset, while without an inset it stays on the edge.
TEST(SafeAreaTest, ALiftedStripKeepsItsSizeAndRisesAboveTheBottomInset) {
  for (const float inset : {0.0f, 34.0f}) {
    ScrollWorld w;
    w.canvas.GetComponent<Canvas>()->safeInsetBottom = inset;
    w.canvas.GetComponent<Canvas>()->safeInsetTop = 47.0f;
    Node& strip = w.world.CreateNode("Strip", &w.canvas);
    auto& rt = strip.AddComponentWith<RectTransform>([](RectTransform& r) {
      r.anchorMin = {0, 0};
      r.anchorMax = {1, 0};
      r.pivot = {0.5f, 0};
      r.sizeDelta = {0, 100};
    });
    strip.AddComponentWith<SafeArea>([](SafeArea& a) { a.lift = true; });
    const Vec2 screen{720, 1280};
    const auto at = PlaceOnScreen(rt, screen);
    ASSERT_TRUE(at.has_value());
    EXPECT_FLOAT_EQ(at->rect.h, 100.0f) << "inset " << inset << ": the strip keeps its height";
    EXPECT_FLOAT_EQ(at->rect.y + at->rect.h, 1280.0f - inset) << "its bottom edge sits on the inset";
  }
}

}  // namespace
}  // namespace engine
