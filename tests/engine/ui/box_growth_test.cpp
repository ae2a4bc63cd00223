// Boxes that grow to hold a text their size cannot: the label's box, the control holding it, what
// follows it in its column and the window, the rows of a grid, the free room of a corner and a scrolling
// list's content.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/ui/box_growth.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"

namespace engine {
namespace {

// A screen of the canvas's reference size: a canvas unit is a pixel.
constexpr Vec2 kScreen{720, 1280};

// Every character 20 pixels wide, lines 40 pixels tall, wrapped to the box's width: the height a text
// needs when its box is too low for it, as the text backend would say at the label's smallest size.
float StandInNeed(const Label& label, const ScreenPlacement& at) {
  // Truncation keeps only whole characters on a line, and the floor of 1 keeps the division below
  // valid for a box narrower than 20 pixels. A 360 wide box takes 18 a line, so 50 characters need
  // 3 lines, 120 pixels.
  const float perLine = std::max(1.0f, std::floor(at.rect.w / 20.0f));
  const float height = std::ceil(static_cast<float>(label.text.size()) / perLine) * 40.0f;
  // The result is the whole height needed, not the shortfall, and zero means the box is high
  // enough. An exact fit counts as enough: one line of 40 in a 40 box gives zero.
  return height > at.rect.h ? height : 0.0f;
}

// Members are initialised in declaration order, so the log and the store stand before the world
// that is built on them, and the world before the builder that takes its operations.
struct Fixture {
  Fixture() : world(log, store), builder(log, world.uiOperations()) {
    canvas = &world.CreateNode("Canvas");
    canvas->AddComponent<Canvas>().referenceResolution = {720.0f, 1280.0f};
  }
  // Adds the tree under the shared canvas, so paths start at the name of the layout's root, and a
  // second call puts another tree beside the first.
  Node& Build(const char* json) {
    Node* n = builder.BuildText(json, "test", *canvas);
    EXPECT_NE(n, nullptr);
    return *n;
  }
  // Returns a copy of the rectangle as placed at the moment of the call, so one taken before Grow
  // stays the baseline to compare with afterwards.
  Rect At(const char* path) const {
    const Node* n = canvas->Find(path);
    EXPECT_NE(n, nullptr) << path;
    return PlaceOnScreen(*n->GetComponent<RectTransform>(), kScreen)->rect;
  }
  // Changes the text alone; the tests expect boxes to follow at the next Grow.
  void SetText(const char* path, std::string text) {
    canvas->Find(path)->GetComponent<Label>()->text = std::move(text);
  }
  // Every pass goes through the same BoxGrowth, so a test can grow, change a text and grow again
  // over the results of the earlier pass.
  void Grow() { growth.Grow(*canvas, kScreen, &StandInNeed); }

  Log log;
  MemoryStore store;
  World world;
  UiLayoutBuilder builder;
  BoxGrowth growth;
  Node* canvas = nullptr;
};

// Screen y runs downwards, so the lower edge is the larger value.
float Bottom(const Rect& r) { return r.y + r.h; }

// A 400 x 400 window: a title, a body and a caption from its top down, two buttons from its bottom up.
constexpr const char* kWindow = R"({
  "name": "Backdrop", "stretch": 0, "children": [
    { "name": "Window", "anchor": [0.5, 0.5], "size": [400, 400], "image": {}, "children": [
      { "name": "Title", "anchor": [0.5, 1], "pivot": [0.5, 1], "pos": [0, -20], "size": [360, 40],
        "label": { "text": "Title" } },
      { "name": "Body", "anchor": [0.5, 1], "pivot": [0.5, 1], "pos": [0, -80], "size": [360, 40],
        "label": { "text": "Short" } },
      { "name": "Caption", "anchor": [0.5, 1], "pivot": [0.5, 1], "pos": [0, -140], "size": [360, 40],
        "label": { "text": "Caption" } },
      { "name": "BtnMore", "anchor": [0.5, 0], "pivot": [0.5, 0], "pos": [0, 100], "size": [200, 60],
        "image": {}, "button": {}, "children": [ { "name": "Text", "stretch": 0, "label": { "text": "More" } } ] },
      { "name": "BtnOk", "anchor": [0.5, 0], "pivot": [0.5, 0], "pos": [0, 20], "size": [200, 60],
        "image": {}, "button": {}, "children": [ { "name": "Text", "stretch": 0, "label": { "text": "OK" } } ] }
    ] }
  ] })";

TEST(BoxGrowth, ALongTextGrowsItsBoxMovesWhatFollowsItAndGrowsTheWindow) {
  Fixture f;
  f.Build(kWindow);
  f.SetText("Backdrop/Window/Body", std::string(50, 'x'));  // 18 a line: 3 lines, 120 of a 40 box
  // The baseline is read before growing. Later checks compare distances within the window, because
  // its own top edge moves when it grows.
  const Rect window = f.At("Backdrop/Window"), title = f.At("Backdrop/Window/Title");
  const Rect caption = f.At("Backdrop/Window/Caption"), ok = f.At("Backdrop/Window/BtnOk");

  f.Grow();
  const Rect grownWindow = f.At("Backdrop/Window"), body = f.At("Backdrop/Window/Body");
  EXPECT_FLOAT_EQ(body.h, 120.0f);
  EXPECT_FLOAT_EQ(grownWindow.h, 480.0f) << "the window grows by what the body lacked";
  EXPECT_FLOAT_EQ(f.At("Backdrop/Window/Title").y - grownWindow.y, title.y - window.y) << "kept at the top";
  // The body ended 120 below the window's top and the caption began at 140, which gives the gap of
  // 20.
  EXPECT_FLOAT_EQ(f.At("Backdrop/Window/Caption").y, Bottom(body) + 20.0f)
      << "the caption follows the body at its distance";
  EXPECT_FLOAT_EQ(Bottom(grownWindow) - Bottom(f.At("Backdrop/Window/BtnOk")), Bottom(window) - Bottom(ok))
      << "the buttons keep to the bottom";
  // The caption now ends 80 + 120 + 20 + 40 = 260 below the top, and BtnMore starts at 480 - 160 =
  // 320, so the two stacks stay apart.
  EXPECT_LE(Bottom(f.At("Backdrop/Window/Caption")), f.At("Backdrop/Window/BtnMore").y);

  // At 120 the body would report no need, so a repeated pass must still reckon from the layout's
  // own sizes: the window neither climbs to 560 nor falls back to 400.
  f.Grow();
  EXPECT_FLOAT_EQ(f.At("Backdrop/Window").h, 480.0f) << "growing again changes nothing";
  f.SetText("Backdrop/Window/Body", "Short");
  f.Grow();
  EXPECT_FLOAT_EQ(f.At("Backdrop/Window").h, 400.0f) << "a text that fits puts the layout back";
  EXPECT_FLOAT_EQ(f.At("Backdrop/Window/Caption").y, caption.y);
}

// The need starts in a label inside a button and passes up two levels: the button gains 60, and so
// does the window, from 400 to 460.
TEST(BoxGrowth, AControlGrowsToHoldItsLabelAndTheControlsAboveItMoveUp) {
  Fixture f;
  f.Build(kWindow);
  f.SetText("Backdrop/Window/BtnOk/Text", std::string(25, 'x'));  // 10 a line: 3 lines, 120 of a 60 box
  const Rect more = f.At("Backdrop/Window/BtnMore");
  f.Grow();
  const Rect ok = f.At("Backdrop/Window/BtnOk"), label = f.At("Backdrop/Window/BtnOk/Text");
  EXPECT_FLOAT_EQ(ok.h, 120.0f);
  EXPECT_FLOAT_EQ(label.h, 120.0f) << "the label still covers its control";
  EXPECT_FLOAT_EQ(f.At("Backdrop/Window/BtnMore").h, more.h);
  // BtnOk covers 20 to 80 from the window's bottom and BtnMore starts at 100, hence 20. BtnMore is
  // the upper one, so its lower edge is subtracted from the top of BtnOk.
  EXPECT_FLOAT_EQ(ok.y - Bottom(f.At("Backdrop/Window/BtnMore")), 20.0f) << "the gap between them kept";
  EXPECT_FLOAT_EQ(f.At("Backdrop/Window").h, 460.0f);
  EXPECT_LE(Bottom(f.At("Backdrop/Window/Caption")), f.At("Backdrop/Window/BtnMore").y);
}

// With two columns A and B share the first row and C starts the second. The grid's height goes
// from 60 + 20 + 60 = 140 to 120 + 20 + 60 = 200.
TEST(BoxGrowth, AGridRowTakesItsTallestCellAndTheRowsBelowMoveDown) {
  Fixture f;
  f.Build(R"({ "name": "Grid", "anchor": [0.5, 1], "pivot": [0.5, 1], "pos": [0, -100], "size": [420, 140],
    "grid": { "columns": 2, "cell": [200, 60], "gap": [20, 20] }, "children": [
      { "name": "A", "image": {}, "children": [ { "name": "Text", "stretch": 0, "label": { "text": "A" } } ] },
      { "name": "B", "image": {}, "children": [ { "name": "Text", "stretch": 0, "label": { "text": "B" } } ] },
      { "name": "C", "image": {}, "children": [ { "name": "Text", "stretch": 0, "label": { "text": "C" } } ] }
    ] })");
  f.SetText("Grid/B/Text", std::string(25, 'x'));  // 120 of a 60 cell
  const Rect c = f.At("Grid/C");
  f.Grow();
  EXPECT_FLOAT_EQ(f.At("Grid/A").h, 120.0f) << "the row's cells grow alike";
  EXPECT_FLOAT_EQ(f.At("Grid/B").h, 120.0f);
  EXPECT_FLOAT_EQ(f.At("Grid/A").y, f.At("Grid").y) << "the first row keeps the grid's top";
  // C moves by the 60 the first row gained, while its own row keeps the cell height because its
  // text fits.
  EXPECT_FLOAT_EQ(f.At("Grid/C").y, c.y + 60.0f);
  EXPECT_FLOAT_EQ(f.At("Grid/C").h, 60.0f);
  EXPECT_FLOAT_EQ(f.At("Grid").h, 200.0f);
}

TEST(BoxGrowth, ACornerTagTakesTheFreeRoomOfItsBarAndAScrollingListScrollsFurther) {
  Fixture f;
  f.Build(R"({ "name": "Bar", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 100],
    "image": {}, "children": [
      { "name": "Tag", "anchor": [1, 1], "pivot": [1, 1], "pos": [-6, -6], "size": [40, 30],
        "label": { "text": "Ad" } } ] })");
  f.SetText("Bar/Tag", "Ad");  // 40 of a 30 box
  f.Grow();
  // Two characters fit the 40 wide tag on one line, which is 40 high. Starting 6 below the bar's
  // top it ends at 46, well inside the bar's 100, so the bar has no reason to grow.
  EXPECT_FLOAT_EQ(f.At("Bar/Tag").h, 40.0f);
  EXPECT_FLOAT_EQ(f.At("Bar/Tag").y, f.At("Bar").y + 6.0f) << "it keeps its corner";
  EXPECT_FLOAT_EQ(f.At("Bar").h, 100.0f) << "the bar keeps its height";

  f.Build(R"({ "name": "List", "size": [400, 200], "scroll": {}, "grid": { "columns": 1, "cell": [400, 80] },
    "children": [ { "name": "Row0", "label": { "text": "a" } }, { "name": "Row1", "label": { "text": "b" } },
                  { "name": "Row2", "label": { "text": "c" } } ] })");
  // A row 400 wide takes 20 characters a line.
  f.SetText("List/Row1", std::string(60, 'x'));  // 3 lines: 120 of an 80 row
  f.Grow();
  const auto& view = *f.canvas->Find("List")->GetComponent<ScrollView>();
  EXPECT_FLOAT_EQ(f.At("List").h, 200.0f) << "the view keeps its size";
  // The rows are 80 + 120 + 80 with no gap set, up from 240. A scrolling list takes the growth
  // into its content, where a plain grid would get taller itself.
  EXPECT_FLOAT_EQ(view.ContentHeight(), 280.0f);
  EXPECT_FLOAT_EQ(f.At("List/Row2").y, Bottom(f.At("List/Row1")));
}

}  // namespace
}  // namespace engine
