// A label that zooms (the level caption at the start of a level) is drawn from the one texture of its text,
// scaled about the middle of its box, instead of being set and rendered anew at every size of the zoom.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/node.hpp"
#include "engine/ui/ui.hpp"
#include "game/game_manager.hpp"
#include "support/render_fixture.hpp"

namespace {

// The width of the caption's glyphs: the columns of its box holding a pixel near the text's colour.
int InkWidth(const support::DrawnSession& d, const engine::Label& caption) {
  const auto* rt = caption.node().GetComponent<engine::RectTransform>();
  const auto at = engine::PlaceOnScreen(*rt, d.session->world().screenSize());
  int first = 1 << 20;
  int last = -1;
  for (int y = static_cast<int>(at->rect.y); y < static_cast<int>(at->rect.y + at->rect.h); ++y) {
    for (int x = static_cast<int>(at->rect.x); x < static_cast<int>(at->rect.x + at->rect.w); ++x) {
      if (!support::Near(d.target->PixelAt(x, y), support::ToPixel(caption.color), 40)) continue;
      first = std::min(first, x);
      last = std::max(last, x);
    }
  }
  return last - first + 1;
}

TEST(LabelZoom, TheCaptionZoomsFromOneTextureScaledAboutItsMiddle) {
  support::DrawnSession d({540.0f, 960.0f});
  d.session->StartPlay();
  d.Frames(30);
  // A tap clears the first level; the next board's caption zooms in from 0.7 of its size.
  d.session->world().input().RecordPointerDown({270.0f, 480.0f});
  const engine::Label& caption = *d.session->game().levelText;
  for (int i = 0; i < 300 && caption.node().localScale().x > 0.75f; ++i) d.Frames(1);
  ASSERT_LE(caption.node().localScale().x, 0.75f) << "no new board";
  const int small = InkWidth(d, caption);
  for (int i = 0; i < 30; ++i) d.Frames(1);  // the zoom's 20 frames and a few more, each drawn
  EXPECT_EQ(d.renderer.labels().TexturesOf(caption.text), 1u) << caption.text;
  const int full = InkWidth(d, caption);
  EXPECT_NEAR(static_cast<double>(small) / full, 0.7, 0.05) << small << " against " << full << " pixels";
}

}  // namespace
