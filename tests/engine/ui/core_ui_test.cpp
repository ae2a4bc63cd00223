// The UI model (canvas scaling, anchored placement, hit testing, bound labels, sliders, buttons), the audio
// model, and the engine's random generator.

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/random.hpp"
#include "engine/core/sprite.hpp"
#include "engine/core/world.hpp"
#include "engine/services/audio.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/ui.hpp"
#include "support/core_world.hpp"

namespace engine {
namespace {

using support::kStep;

// The log comes first because both the localization and the world are constructed from it, and
// members are destroyed in the reverse order.
struct UiWorld {
  Log log;
  MemoryStore store;
  Localization l10n{log};  // outlives the world: labels unbind when the world goes
  World world{log, store};
};

struct ScaleCase {
  Vec2 screen;
  float match;
  float expected;
};

// The factor is a geometric blend, (width / 1080)^(1 - match) * (height / 1920)^match. For
// 1080x2400 at 0.5 that is sqrt(1 * 1.25) = 1.11803. The 1536x2048 case tells it from a plain
// average: sqrt(1.42222 * 1.06667) = 1.23168, where the average would be 1.24444. A match of 2 is
// held to 1, and an empty screen gives 1 instead of 0.
TEST(CoreUiTest, CanvasScaleFactorBlendsWidthAndHeight) {
  const ScaleCase cases[] = {
      {{1080, 1920}, 0.0f, 1.0f},     {{1080, 1920}, 1.0f, 1.0f},     {{540, 960}, 0.5f, 0.5f},
      {{1440, 2560}, 0.0f, 1.33333f}, {{1080, 2400}, 0.0f, 1.0f},     {{1080, 2400}, 1.0f, 1.25f},
      {{1080, 2400}, 0.5f, 1.11803f}, {{1536, 2048}, 0.0f, 1.42222f}, {{1536, 2048}, 1.0f, 1.06667f},
      {{1536, 2048}, 0.5f, 1.23168f}, {{1080, 2400}, 2.0f, 1.25f},    {{0, 0}, 0.5f, 1.0f},
  };
  UiWorld w;
  Canvas& canvas = w.world.CreateNode("Canvas").AddComponent<Canvas>();
  for (const ScaleCase& c : cases) {
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(c.screen), c.expected, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST(CoreUiTest, CanvasScaleFactorFollowsItsReferenceResolution) {
  UiWorld w;
  Canvas& canvas = w.world.CreateNode("Canvas").AddComponent<Canvas>();
  canvas.matchWidthOrHeight = 0.0f;
  EXPECT_NEAR(canvas.ScaleFactor({1080, 1920}), 1.0f, 1e-4f);
  // The factor was already asked for once with the default reference, so this also shows that a
  // changed field counts at the next call: 1080 / 540 = 2.
  canvas.referenceResolution = {540, 960};
  EXPECT_NEAR(canvas.ScaleFactor({1080, 1920}), 2.0f, 1e-4f);
}

// Anchors, pivot and offsets are in canvas units with y up, while the expected rectangle is in
// pixels with y down, so each case crosses both the scale and the flip.
struct PlaceCase {
  const char* name;
  Vec2 screen;
  float match;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // pixels, y down
};

class CorePlacementTest : public ::testing::TestWithParam<PlaceCase> {};

// Runs once for each PlaceCase, with the element two levels below the canvas so that the plain
// node between them is part of what is tested.
TEST_P(CorePlacementTest, ElementLandsWhereItsAnchorsSay) {
  const PlaceCase& c = GetParam();
  UiWorld w;
  Node& canvasNode = w.world.CreateNode("Canvas");
  canvasNode.AddComponentWith<Canvas>([&](Canvas& k) { k.matchWidthOrHeight = c.match; });
  Node& plain = w.world.CreateNode("Group", &canvasNode);  // a node without a rect passes its frame through
  auto& rt = w.world.CreateNode("E", &plain).AddComponentWith<RectTransform>([&](RectTransform& r) {
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.anchoredPosition = c.anchoredPosition;
    r.sizeDelta = c.sizeDelta;
  });
  const auto placed = PlaceOnScreen(rt, c.screen);
  // An assertion that ends the test here, since the lines below dereference the optional.
  ASSERT_TRUE(placed.has_value());
  EXPECT_NEAR(placed->rect.x, c.expected.x, 1e-2f);
  EXPECT_NEAR(placed->rect.y, c.expected.y, 1e-2f);
  EXPECT_NEAR(placed->rect.w, c.expected.w, 1e-2f);
  EXPECT_NEAR(placed->rect.h, c.expected.h, 1e-2f);
}

// At 540x960 the scale is 0.5 over a 1080x1920 canvas. TopRight: the right edge is 20 units in and
// the left edge at 1080 - 20 - 200 = 860, so x is 430; the top is 30 units down, so y is 15. With
// stretched anchors sizeDelta is added to the parent's size: 1080 - 80 = 1000 units, 500 pixels.
// On the tall screen the scale is 1.25, so 200 units become 250 pixels and x is 540 - 125 = 415.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorePlacementTest,
    ::testing::Values(
        PlaceCase{"Centre",
                  {540, 960},
                  0.5f,
                  {.5f, .5f},
                  {.5f, .5f},
                  {.5f, .5f},
                  {0, 0},
                  {200, 100},
                  {220, 455, 100, 50}},
        PlaceCase{
            "TopRight", {540, 960}, 0.5f, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}, {430, 15, 100, 50}},
        PlaceCase{
            "BottomLeft", {540, 960}, 0.5f, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 100}, {5, 900, 50, 50}},
        PlaceCase{"StretchedWithMargin",
                  {540, 960},
                  0.5f,
                  {0, 0},
                  {1, 1},
                  {.5f, .5f},
                  {0, 0},
                  {-80, -80},
                  {20, 20, 500, 920}},
        // A taller screen matched on height: the canvas is 864 units wide.
        PlaceCase{"TallScreenMatchHeight",
                  {1080, 2400},
                  1.0f,
                  {.5f, .5f},
                  {.5f, .5f},
                  {.5f, .5f},
                  {0, 0},
                  {200, 100},
                  {415, 1137.5f, 250, 125}},
        PlaceCase{"TallScreenRightEdge",
                  {1080, 2400},
                  1.0f,
                  {1, .5f},
                  {1, .5f},
                  {1, .5f},
                  {0, 0},
                  {100, 100},
                  {955, 1137.5f, 125, 125}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// The panel's 400 units shrink to 200 about the screen's centre, so its top left is at 540 - 100 =
// 440 and 960 - 100 = 860. The corner element sits exactly there and its 100 units become 50,
// since a parent's scale applies to its children's sizes too.
TEST(CoreUiTest, NestedElementFollowsItsScaledParentAndGroupsMultiply) {
  UiWorld w;
  Node& canvasNode = w.world.CreateNode("Canvas");
  canvasNode.AddComponent<Canvas>();
  Node& panel = w.world.CreateNode("Panel", &canvasNode);
  panel.AddComponentWith<RectTransform>([](RectTransform& r) { r.sizeDelta = {400, 400}; });
  panel.AddComponentWith<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0.5f; });
  panel.SetLocalScale({0.5f, 0.5f, 1});  // scales about the panel's pivot, its centre
  Node& corner = w.world.CreateNode("Corner", &panel);
  auto& rt = corner.AddComponentWith<RectTransform>([](RectTransform& r) {
    // Anchors and pivot all at (0, 1) pin the element's top left corner to the panel's top left, y
    // being up here.
    r.anchorMin = r.anchorMax = r.pivot = {0, 1};
    r.sizeDelta = {100, 100};
  });
  corner.AddComponentWith<CanvasGroup>([](CanvasGroup& g) {
    g.alpha = 0.5f;
    g.interactable = false;
  });
  const auto placed = PlaceOnScreen(rt, {1080, 1920});
  ASSERT_TRUE(placed.has_value());
  EXPECT_NEAR(placed->rect.x, 440.0f, 1e-2f);
  EXPECT_NEAR(placed->rect.y, 860.0f, 1e-2f);
  EXPECT_NEAR(placed->rect.w, 50.0f, 1e-2f);
  EXPECT_NEAR(placed->rect.h, 50.0f, 1e-2f);
  // Alphas multiply down the tree, 0.5 * 0.5. For interactable one refusing group is enough,
  // though the panel's own group allows it.
  EXPECT_FLOAT_EQ(placed->alpha, 0.25f);
  EXPECT_FALSE(placed->interactable);

  // Without a canvas above it an element has no scale or frame to be placed in, so the result is
  // empty rather than a zero rectangle.
  Node& outside = w.world.CreateNode("NoCanvas");
  EXPECT_FALSE(PlaceOnScreen(outside.AddComponent<RectTransform>(), {1080, 1920}).has_value());
}

// Two overlapping buttons at the centre of a 1080x1920 canvas: Back (400 wide) and, drawn later, Front (200
// wide) with a label image inside it.
struct ButtonScene {
  UiWorld w;
  // Created by its initialiser from w, which therefore has to be declared above it.
  Node& canvas = w.world.CreateNode("Canvas");
  Node* back = nullptr;
  Node* group = nullptr;
  Node* front = nullptr;
  Node* label = nullptr;

  ButtonScene() {
    canvas.AddComponent<Canvas>();
    // Siblings made later are drawn over earlier ones, so Back has to be made before the group
    // that holds Front.
    back = &MakeButton("Back", canvas, 400);
    group = &w.world.CreateNode("Group", &canvas);
    group->AddComponent<CanvasGroup>();
    // Front hangs under a group of its own, so a case can change the group's flags or hide it
    // without touching Back.
    front = &MakeButton("Front", *group, 200);
    // The label carries an Image but no Button: a press landing on it has to find its way up to
    // Front.
    label = &w.world.CreateNode("Label", front);
    label->AddComponentWith<RectTransform>([](RectTransform& r) { r.sizeDelta = {150, 50}; });
    label->AddComponent<Image>();
  }
  // Buttons are squares about their parent's centre. On the 1080 wide screen Back spans x from 340
  // to 740 and Front from 440 to 640, so x = 700 reaches Back alone.
  Node& MakeButton(const char* name, Node& parent, float size) {
    Node& n = w.world.CreateNode(name, &parent);
    n.AddComponentWith<RectTransform>([&](RectTransform& r) { r.sizeDelta = {size, size}; });
    n.AddComponent<Image>();
    n.AddComponent<Button>();
    return n;
  }
  // The search starts at the world's root and so takes in every canvas, including one added by a
  // case. Null means that no button is reached.
  Node* Hit(Vec2 point) {
    Button* b = HitTestButton(w.world.root(), point, {1080, 1920});
    return b != nullptr ? &b->node() : nullptr;
  }
};

struct HitCase {
  const char* name;
  // Changes the scene before the press; null leaves it as the constructor built it.
  void (*arrange)(ButtonScene&);
  Vec2 point;
  const char* expected;  // name of the node of the button reached, or "" for none
};

class CoreHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(CoreHitTest, PressReachesTheTopmostButton) {
  const HitCase& c = GetParam();
  ButtonScene s;
  if (c.arrange != nullptr) c.arrange(s);
  Node* hit = s.Hit(c.point);
  // No hit becomes an empty string, so cases that expect nothing compare like the others.
  EXPECT_EQ(hit != nullptr ? hit->name() : std::string(), c.expected);
}

// The group's two flags differ in what happens beneath it: with blocksRaycasts off the press falls
// through to Back, with interactable off it stops there and no button gets it. The label spans x
// from 465 to 615, so the press at 610 lands on it and must still count for Front.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoreHitTest,
    ::testing::Values(
        HitCase{"TopmostAtTheCentre", nullptr, {540, 960}, "Front"},
        HitCase{"LabelPassesToItsButton", nullptr, {540 + 70, 960}, "Front"},
        HitCase{"OnlyUnderTheBackOne", nullptr, {700, 960}, "Back"},
        HitCase{"Outside", nullptr, {20, 20}, ""},
        HitCase{"GroupNotBlockingLetsThePressThrough",
                [](ButtonScene& s) { s.group->GetComponent<CanvasGroup>()->blocksRaycasts = false; },
                {540, 960},
                "Back"},
        // A group that blocks but is not interactable swallows the press.
        HitCase{"GroupNotInteractable",
                [](ButtonScene& s) { s.group->GetComponent<CanvasGroup>()->interactable = false; },
                {540, 960},
                ""},
        HitCase{"ButtonNotInteractable",
                [](ButtonScene& s) { s.front->GetComponent<Button>()->interactable = false; },
                {540, 960},
                ""},
        HitCase{"HiddenFront", [](ButtonScene& s) { s.group->SetActive(false); }, {540, 960}, "Back"},
        HitCase{"ImageNotATarget",
                [](ButtonScene& s) {
                  // Both images have to be switched off. The centre also lies on the label, and
                  // its image alone would still carry the press to Front.
                  s.front->GetComponent<Image>()->raycastTarget = false;
                  s.label->GetComponent<Image>()->raycastTarget = false;
                },
                {540, 960},
                "Back"},
        HitCase{"HigherCanvasWinsThoughEarlier",
                [](ButtonScene& s) {
                  Node& overlay = s.w.world.CreateNode("Overlay");
                  // The order of 5 puts this canvas above the scene's own, which keeps its
                  // default. Popup is 300 wide and covers the pressed centre.
                  overlay.AddComponentWith<Canvas>([](Canvas& k) { k.sortingOrder = 5; });
                  s.MakeButton("Popup", overlay, 300);
                  // Drawn first among the root's children, still on top.
                  Node& first = s.w.world.CreateNode("First");
                  // First is created after Overlay, so the scene's canvas now hangs under a later
                  // child of the root, and only the sorting order speaks for Popup.
                  s.canvas.SetParent(&first, true);
                },
                {540, 960},
                "Popup"}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

// A label kept over a point of the world, in a world that is drawn (placed every frame) and in one that
// nobody looks at (placed when read): after any of its inputs changes, both read the same placement.
struct AnchorScene {
  UiWorld w;
  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
  RectTransform* panel = nullptr;
  WorldAnchor* anchor = nullptr;
  RectTransform* label = nullptr;
  RectTransform* inner = nullptr;  // an element inside the anchored one

  // The flag is set before any node exists, so the whole life of the scene, its first frame
  // included, runs in the chosen mode.
  explicit AnchorScene(bool unseen) {
    w.world.SetUnseen(unseen);
    camera = &w.world.CreateNode("Camera").AddComponent<Camera>();
    Node& canvasNode = w.world.CreateNode("Canvas");
    canvas = &canvasNode.AddComponent<Canvas>();
    canvasNode.AddComponent<RectTransform>().Stretch();
    Node& panelNode = w.world.CreateNode("Panel", &canvasNode);
    panel = &panelNode.AddComponent<RectTransform>();
    panel->Stretch();
    panelNode.AddComponent<CanvasGroup>();
    Node& labelNode = w.world.CreateNode("Count", &panelNode);
    label = &labelNode.AddComponent<RectTransform>();
    anchor = &labelNode.AddComponent<WorldAnchor>();
    anchor->worldPoint = {1.0f, 2.0f, 0.0f};
    // Has an offset of its own and no anchor, so its place is right only if the element above it
    // has been placed first.
    inner = &w.world.CreateNode("Inner", &labelNode).AddComponent<RectTransform>();
    inner->anchoredPosition = {5.0f, -3.0f};
    // One frame before any change gives both worlds a settled starting state, so the test looks at
    // an update and not at the first placement.
    w.world.Frame(kStep);
  }
};

struct AnchorChange {
  const char* name;
  void (*apply)(AnchorScene&);
};

class CoreAnchorTest : public ::testing::TestWithParam<AnchorChange> {};

// Applies one change to two scenes built alike and compares them after a frame. The drawn one
// serves as the reference, so no expected coordinates are written down.
TEST_P(CoreAnchorTest, UnseenWorldReadsThePlacementADrawnOneGives) {
  AnchorScene drawn(false);
  AnchorScene unseen(true);
  const Rect before = PlaceOnScreen(*drawn.label, drawn.w.world.screenSize())->rect;
  // Kept besides the rectangle because some changes show only here; the last check accepts a
  // difference in either.
  const Vec2 anchoredBefore = drawn.label->anchoredPosition;
  for (AnchorScene* s : {&drawn, &unseen}) {
    // Several changes are plain writes to fields with no call to announce them, so the placement
    // has to pick up the new values by itself.
    GetParam().apply(*s);
    s->w.world.Frame(kStep);
  }
  // Read after the change, since the ScreenSize case replaces it; both scenes are then measured
  // against the same screen.
  const Vec2 screen = drawn.w.world.screenSize();
  // The inner element is read first: reading it places the anchored element it sits in.
  const Rect innerDrawn = PlaceOnScreen(*drawn.inner, screen)->rect;
  // If reading the inner element did not first bring its anchored parent up to date, this would
  // still give the place from before the change.
  const Rect innerUnseen = PlaceOnScreen(*unseen.inner, screen)->rect;
  EXPECT_FLOAT_EQ(innerUnseen.x, innerDrawn.x);
  EXPECT_FLOAT_EQ(innerUnseen.y, innerDrawn.y);
  const Rect a = PlaceOnScreen(*drawn.label, screen)->rect;
  const Rect b = PlaceOnScreen(*unseen.label, screen)->rect;
  EXPECT_FLOAT_EQ(b.x, a.x);
  EXPECT_FLOAT_EQ(b.y, a.y);
  EXPECT_FLOAT_EQ(b.w, a.w);
  EXPECT_FLOAT_EQ(b.h, a.h);
  // The stored offset has to match as well as the rectangle, for code that reads the field
  // directly after a placement.
  EXPECT_EQ(unseen.label->anchoredPosition, drawn.label->anchoredPosition);
  // Over the same point of the world, a moved parent moves the element within it, not on the screen.
  EXPECT_TRUE(a.x != before.x || a.y != before.y || a.w != before.w ||
              drawn.label->anchoredPosition != anchoredBefore)
      << "the change moved nothing";
}

// One case for each input of the placement: the point, the camera's position and zoom, the screen,
// the canvas's reference size, and the position and scale of the parent.
INSTANTIATE_TEST_SUITE_P(
    Changes, CoreAnchorTest,
    ::testing::Values(AnchorChange{"Point",
                                   [](AnchorScene& s) {
                                     s.anchor->worldPoint = {-2.0f, 0.5f, 0.0f};
                                   }},
                      AnchorChange{"CameraMoves",
                                   [](AnchorScene& s) {
                                     s.camera->node().SetPosition({0.5f, -1.0f, -10.0f});
                                   }},
                      AnchorChange{"CameraZooms", [](AnchorScene& s) { s.camera->orthographicSize = 8.0f; }},
                      AnchorChange{"ScreenSize",
                                   [](AnchorScene& s) {
                                     s.w.world.SetScreenSize({1920.0f, 1080.0f});
                                   }},
                      AnchorChange{"CanvasReference",
                                   [](AnchorScene& s) {
                                     s.canvas->referenceResolution = {720.0f, 1280.0f};
                                   }},
                      AnchorChange{"ParentMoves",
                                   [](AnchorScene& s) {
                                     // The label stays over its point on the screen, so its offset
                                     // within the panel has to take up the panel's shift.
                                     s.panel->anchoredPosition = {40.0f, 25.0f};
                                   }},
                      AnchorChange{"ParentScales",
                                   [](AnchorScene& s) {
                                     // Halving the panel's scale also halves the label's size on
                                     // the screen.
                                     s.panel->node().SetLocalScale({0.5f, 0.5f, 1.0f});
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the unseen world, where placement waits for a read, so a read while hidden could wrongly
// apply the new point.
TEST(CoreAnchorTest, HiddenAnchorLeavesThePlacementAsItWas) {
  AnchorScene s(true);
  const Vec2 screen = s.w.world.screenSize();
  // The comma operator fixes the order: the first call places the element and its result is
  // dropped, then the offset that placing left behind is copied.
  const Vec2 placed = (PlaceOnScreen(*s.label, screen), s.label->anchoredPosition);
  // Hidden, the anchor owes nothing: the element keeps its last placement as in a drawn world.
  s.label->node().SetActive(false);
  // The point moves while the label is hidden, and both the frame and the read that follow must
  // leave the offset alone.
  s.anchor->worldPoint = {3.0f, 3.0f, 0.0f};
  s.w.world.Frame(kStep);
  (void)PlaceOnScreen(*s.label, screen);
  EXPECT_EQ(s.label->anchoredPosition, placed);
  // Shown again, it follows the point from the next frame on.
  s.label->node().SetActive(true);
  // The frame comes between showing the label and reading it, because following the point resumes
  // with a frame.
  s.w.world.Frame(kStep);
  (void)PlaceOnScreen(*s.label, screen);
  EXPECT_NE(s.label->anchoredPosition, placed);
}

// Follows two labels through language changes: one bound at once, one created inside a load. The
// texts are tab-separated rows under a header line, and both languages have both keys, so every
// expected text comes from the table.
TEST(CoreUiTest, BoundLabelFollowsTheLanguage) {
  UiWorld w;
  w.l10n.LoadText(
      "language\tkey\ttext\n"
      "English\tTxtPlay\tPlay\nFrench\tTxtPlay\tJouer\n"
      "English\tTxtMore\tMore\nFrench\tTxtMore\tPlus\n",
      "texts");
  w.world.SetLocalization(&w.l10n);
  Node& n = w.world.CreateNode("Play");
  // The key is set in the callback, and the text is expected to be there as soon as the call
  // returns.
  Label& label = n.AddComponentWith<Label>([](Label& l) { l.textKey = "TxtPlay"; });
  EXPECT_EQ(label.text, "Play");
  // The text of a label made between BeginLoad and EndLoad is checked only after EndLoad, when the
  // load is complete.
  w.world.BeginLoad();
  Label& loaded = w.world.CreateNode("More").AddComponentWith<Label>([](Label& l) { l.textKey = "TxtMore"; });
  w.world.EndLoad();
  EXPECT_EQ(loaded.text, "More");

  w.l10n.ChangeLanguage(Language::French);
  EXPECT_EQ(label.text, "Jouer");
  EXPECT_EQ(loaded.text, "Plus");

  // Both labels now share a key. Were the old binding still active, the switch to English could
  // write "Play" over this label.
  label.BindKey("TxtMore");  // rebinding drops the old key
  w.l10n.ChangeLanguage(Language::English);
  EXPECT_EQ(label.text, "More");

  n.Destroy();
  // The frame lets the destruction go through before the language changes again.
  w.world.Frame(kStep);
  w.l10n.ChangeLanguage(Language::French);  // the destroyed label is no longer called (ASan)
  EXPECT_EQ(loaded.text, "Plus");
}

// Five calls give three reports. The second 15 changes nothing; 99 is held to 20, so 25, held to
// 20 as well, is no change either; -5 is held to 10. The starting value set in the callback is not
// reported.
TEST(CoreUiTest, SliderClampsAndReportsChangesOnly) {
  UiWorld w;
  std::vector<float> changes;
  Slider& s = w.world.CreateNode("S").AddComponentWith<Slider>([&](Slider& x) {
    x.minValue = 10.0f;
    x.maxValue = 20.0f;
    x.value = 10.0f;
    x.onValueChanged = [&](float v) { changes.push_back(v); };
  });
  s.SetValue(15.0f);
  s.SetValue(15.0f);
  // (15 - 10) / (20 - 10) = 0.5: the value's place within its range, not the value itself.
  EXPECT_FLOAT_EQ(s.normalized(), 0.5f);
  s.SetValue(99.0f);
  s.SetValue(25.0f);
  s.SetValue(-5.0f);
  EXPECT_EQ(changes, (std::vector<float>{15.0f, 20.0f, 10.0f}));
}

// A click runs the listeners that were there when it began. The first gives 1, 2, 3 although the
// second listener clears the list, and the 9 it adds waits for the next click.
TEST(CoreUiTest, ButtonRunsListenersInOrderAndMayRebindWhileClicked) {
  UiWorld w;
  std::vector<int> calls;
  Button& b = w.world.CreateNode("B").AddComponent<Button>();
  b.AddListener([&] { calls.push_back(1); });
  b.AddListener([&] {
    calls.push_back(2);
    // The running listener removes itself and then goes on using its captures, so Click has to
    // keep it alive until it returns.
    b.RemoveAllListeners();
    b.AddListener([&] { calls.push_back(9); });
  });
  b.AddListener([&] { calls.push_back(3); });
  b.Click();
  b.Click();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 9}));
}

// Records what the sources ask for.
class RecordingAudio : public AudioBackend {
 public:
  // One entry for each request in order of arrival, so a single comparison checks what was asked,
  // how often and in which order.
  std::vector<std::string> calls;
  void PlayOneShot(const AudioSource&, const AudioClip& clip) override {
    calls.push_back("oneShot " + clip.name);
  }
  void Play(const AudioSource& s) override { calls.push_back("play " + s.clip.name); }
  void Stop(const AudioSource&) override { calls.push_back("stop"); }
  // Mute is written as 0 or 1 and volume with six decimals, the format of std::to_string, which
  // the expected strings have to match.
  void ApplySettings(const AudioSource& s) override {
    calls.push_back("settings " + std::to_string(s.mute()) + " " + std::to_string(s.volume));
  }
  // A constant answer shows whether a source passes the question on to its backend.
  bool IsPlaying(const AudioSource&) const override { return true; }
  void Forget(const AudioSource&) override { calls.push_back("forget"); }
};

TEST(CoreAudioTest, SourceTalksToTheBackendAndIsForgottenWhenDestroyed) {
  UiWorld w;
  RecordingAudio audio;
  w.world.SetAudioBackend(&audio);
  Node& n = w.world.CreateNode("Music");
  AudioSource& s = n.AddComponentWith<AudioSource>([](AudioSource& a) { a.loop = true; });
  s.Play();  // no clip: nothing to play
  // An empty clip is dropped before it reaches the backend: neither this call nor the Play above
  // leaves an entry.
  s.PlayOneShot({});
  s.clip = {"audio/bgm.ogg"};
  s.Play();
  s.PlayOneShot({"audio/pass.ogg"});
  s.SetMute(true);
  // Held to 1, the volume it already had, yet the settings are sent again. That makes two equal
  // entries, one from SetMute and one from here.
  s.SetVolume(3.0f);
  EXPECT_TRUE(s.isPlaying());
  s.Stop();
  n.Destroy();
  // The source's farewell to the backend is expected once this frame has carried out the
  // destruction.
  w.world.Frame(kStep);
  EXPECT_EQ(audio.calls,
            (std::vector<std::string>{"play audio/bgm.ogg", "oneShot audio/pass.ogg", "settings 1 1.000000",
                                      "settings 1 1.000000", "stop", "forget"}));
  // The recorder is declared after the world and so is destroyed before it; detaching it here
  // leaves the world no pointer to a dead backend.
  w.world.SetAudioBackend(nullptr);  // back to silence
  EXPECT_FALSE(w.world.CreateNode("Other").AddComponent<AudioSource>().isPlaying());
}

TEST(CoreRandomTest, RangeIsHalfOpenAndCoversItsValues) {
  struct RangeCase {
    int min, max;
  };
  // The last two ranges are wider than an int can count: INT_MIN to INT_MAX spans 2^32 - 1 values
  // and -1 to INT_MAX spans 2^31, so a width computed as int would overflow.
  const RangeCase cases[] = {{0, 3}, {-5, 5}, {7, 8}, {0, 2}, {INT_MIN, INT_MAX}, {-1, INT_MAX}};
  // A fixed seed makes each run draw the same numbers, so the checks on coverage cannot fail by
  // chance from run to run.
  Random random(42);
  for (const RangeCase& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
      const int v = random.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    // Widened before subtracting, for the same overflow in the test's own arithmetic.
    const long long span = static_cast<long long>(c.max) - c.min;
    if (span <= 10) {
      EXPECT_EQ(static_cast<long long>(seen.size()), span) << c.min << ".." << c.max;
    } else {
      // Too wide to cover, so the draws are only required to differ: 5000 of them from billions of
      // values hardly ever repeat, while a generator stuck in a small part of the range would.
      EXPECT_GT(seen.size(), 4900u) << c.min << ".." << c.max;
    }
  }
  EXPECT_EQ(random.Range(5, 5), 5) << "an empty range gives its minimum";
  // A reversed range counts as empty too and gives its first argument.
  EXPECT_EQ(random.Range(5, 2), 5);
}

// Two worlds with the same seed are drawn from in step, and a third with another seed shows that
// the seed matters.
TEST(CoreRandomTest, SeedFixesTheSequence) {
  Log log;
  MemoryStore store;
  World a(log, store, 7);
  World b(log, store, 7);
  World c(log, store, 8);
  int differ = 0;
  for (int i = 0; i < 100; ++i) {
    const int x = a.random().Range(0, 1000);
    EXPECT_EQ(x, b.random().Range(0, 1000));
    // Two unrelated draws from 1000 values agree about once in a thousand, so the limit of 90 in
    // 100 below leaves ample room for chance matches.
    differ += x != c.random().Range(0, 1000) ? 1 : 0;
    const float f = a.random().Value();
    // The value is dropped, but the draw keeps b level with a; without it the next round would
    // compare different places in the sequence.
    b.random().Value();
    EXPECT_GE(f, 0.0f);
    EXPECT_LT(f, 1.0f);
  }
  EXPECT_GT(differ, 90);
  // Seeding again discards the 200 draws made so far and restarts the sequence, so the next number
  // equals the first of a new generator with that seed.
  a.random().Seed(7);
  Random fresh(7);
  EXPECT_EQ(a.random().NextU32(), fresh.NextU32());
}

}  // namespace
}  // namespace engine
