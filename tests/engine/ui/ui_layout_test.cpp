// The layout builder: nodes, styles, grids, icons and buttons from JSON; errors logged, clicks that reach
// operations by name.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_navigation.hpp"
#include "engine/ui/ui_operations.hpp"
#include "support/temp_dir.hpp"

namespace engine {
namespace {

// Builds small node trees from JSON under a fresh canvas and checks the components, log lines and
// operations that result. A Fixture ties one log, world and layout builder together and loads this
// theme first, so its styles, colours and icons are there before a test builds anything. Log lines
// are part of the result: tests of good input expect the capture to stay empty. The navigator
// tests build their screens the same way, then send moves and keys to a UiNavigator from the
// world's root.
constexpr const char* kTheme = R"({
  "colors": { "accent": "#ff8000" },
  "icons": { "play": "e037" },
  "styles": {
    "base": { "size": [100, 50], "image": { "color": "accent" } },
    "btn": { "style": "base", "button": {}, "label": { "size": 30 } }
  }
})";

// Members are built in declaration order, whatever this list says: the log before its capture, and
// the log and store before the world, whose operations the builder is handed. Moving a member can
// hand a constructor something not yet built.
struct Fixture {
  Fixture() : capture(log), world(log, store), builder(log, world.uiOperations()) {
    canvas = &world.CreateNode("Canvas");
    canvas->AddComponent<Canvas>().referenceResolution = {720.0f, 1280.0f};
    canvas->AddComponent<RectTransform>().Stretch();
    EXPECT_TRUE(builder.LoadThemeText(kTheme, "theme"));
  }
  Log log;
  LogCapture capture;
  MemoryStore store;
  World world;
  UiLayoutBuilder builder;
  Node* canvas = nullptr;
};

TEST(UiLayout, BuildsNodesWithStylesUnderTheirOwnProperties) {
  Fixture f;
  Node* root = f.builder.BuildText(R"({
    "name": "Panel", "stretch": 10, "active": false, "back": "Panel.Close", "tags": ["modal"],
    "children": [
      { "name": "Go", "style": "btn", "size": [200, 60], "label": { "key": "BtnStart" },
        "button": { "onClick": ["A.One", "A.Two"] } },
      { "name": "Icon", "anchor": [0, 1], "pivot": [0, 1], "pos": [5, -5], "icon": "play" }
    ] })",
                                   "panel.json", *f.canvas);
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(root->activeSelf());
  // A stretched node's sizeDelta is relative to its parent's size: 10 units off the left and 10
  // off the right make -20.
  EXPECT_EQ(root->GetComponent<RectTransform>()->sizeDelta.x, -20.0f);
  EXPECT_EQ(root->GetComponent<BackTarget>()->operation, "Panel.Close");
  EXPECT_EQ(FindTagged(*f.canvas, "modal"), std::vector<Node*>{root});

  Node* go = root->Find("Go");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<RectTransform>()->sizeDelta.x, 200.0f) << "the node's own size wins";
  EXPECT_EQ(go->GetComponent<RectTransform>()->sizeDelta.y, 60.0f);
  // "btn" has no image of its own; it comes through "base", whose colour name accent stands for
  // #ff8000, with green 0x80 = 128.
  EXPECT_NEAR(go->GetComponent<Image>()->color.g, 128.0f / 255.0f, 1e-6)
      << "the theme colour of the base style";
  // Label properties merge one by one: the size comes from the style and the key from the node, so
  // a node's label does not replace the style's whole label.
  EXPECT_EQ(go->GetComponent<Label>()->fontSize, 30.0f);
  EXPECT_EQ(go->GetComponent<Label>()->textKey, "BtnStart");

  const Label* icon = root->Find("Icon")->GetComponent<Label>();
  EXPECT_EQ(icon->font, LabelFont::Icons);
  // UTF-8 splits 0xE037 into the bits 1110, 000000 and 110111, giving the bytes EE, 80 and B7.
  EXPECT_EQ(icon->text, "\xEE\x80\xB7");  // U+E037
  EXPECT_EQ(f.builder.IconText("play"), icon->text);
  EXPECT_TRUE(f.capture.lines().empty());
}

TEST(UiLayout, ClicksRunOperationsRegisteredLaterAndUnknownOnesAreLogged) {
  Fixture f;
  Node* root = f.builder.BuildText(R"({ "name": "B", "button": { "onClick": ["A.One", "A.Two"] } })",
                                   "b.json", *f.canvas);
  std::vector<std::string> ran;
  {
    OperationSet set;
    set.Serve(f.world.uiOperations(), "A", {{"One", [&] { ran.push_back("one"); }}});
    // The button was built before A.One was registered, so names are looked up at the click. A
    // missing one costs a log line, and A.One still runs.
    root->GetComponent<Button>()->Click();
    EXPECT_EQ(ran, std::vector<std::string>{"one"});
    EXPECT_EQ(f.capture.lines().back(), "no operation is registered as 'A.Two'");
  }
  // The set withdrew its operations when it went.
  EXPECT_FALSE(f.world.uiOperations().Has("A.One"));
}

TEST(UiLayout, BadInputIsLoggedAndWhatCanBeBuiltIsBuilt) {
  // `logged` is a part of the expected line, and `builds` tells whether a node still results: bad
  // JSON or a missing name gives null, while a bad style, icon, position or colour gives a node
  // and a line.
  struct Case {
    const char* json;
    const char* logged;
    bool builds;
  };
  const Case cases[] = {
      {"{ not json", "x.json: not valid JSON; the layout is not built", false},
      {R"({ "size": [1, 2] })", "x.json: a node has no \"name\"", false},
      {R"({ "name": "N", "style": "nope" })", "x.json: unknown style 'nope'", true},
      {R"({ "name": "N", "icon": "nope" })", "x.json: N: unknown icon 'nope'", true},
      {R"({ "name": "N", "pos": [1] })", "x.json: N: \"pos\" is [x, y]", true},
      {R"({ "name": "N", "image": { "color": "#12" } })", "is neither #rrggbb(aa) nor a theme colour", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A new fixture for each case keeps an earlier case's lines from satisfying this one.
    Fixture f;
    Node* built = f.builder.BuildText(c.json, "x.json", *f.canvas);
    EXPECT_EQ(built != nullptr, c.builds);
    ASSERT_FALSE(f.capture.lines().empty());
    EXPECT_NE(f.capture.lines().back().find(c.logged), std::string::npos) << f.capture.lines().back();
  }
}

TEST(UiLayout, ChildrenComeFromTheNodeOrElseFromItsStyleAtEveryDepth) {
  Fixture f;
  ASSERT_TRUE(f.builder.LoadThemeText(
      R"({ "styles": { "pair": { "size": [5, 5], "children": [ { "name": "L" }, { "name": "R" } ] },
                       "bad": { "children": { "name": "X" } } } })",
      "more"));
  // Own and Mine use the same style: Own's list replaces the style's L and R, while Mine, having
  // no list, gets them one level further down.
  Node* root = f.builder.BuildText(R"({ "name": "Root", "children": [
      { "name": "Styled", "style": "pair" },
      { "name": "Own", "style": "pair", "children": [ { "name": "Mine", "style": "pair" } ] },
      { "name": "Deep", "children": [ { "name": "Deeper", "children": [ { "name": "Deepest" } ] } ] },
      { "name": "Bad", "style": "bad" } ] })",
                                   "c.json", *f.canvas);
  ASSERT_NE(root, nullptr);
  // A null node gives an empty list, so a failed Find in the comparisons with L and R ends in a
  // readable mismatch instead of a null dereference.
  const auto names = [](const Node* n) {
    std::vector<std::string> out;
    for (std::size_t i = 0; n != nullptr && i < n->childCount(); ++i) out.push_back(n->GetChild(i)->name());
    return out;
  };
  EXPECT_EQ(names(root->Find("Styled")), (std::vector<std::string>{"L", "R"}));
  EXPECT_EQ(names(root->Find("Own")), std::vector<std::string>{"Mine"}) << "the node's own list wins";
  EXPECT_EQ(names(root->Find("Own/Mine")), (std::vector<std::string>{"L", "R"}));
  EXPECT_EQ(root->Find("Own")->GetComponent<RectTransform>()->sizeDelta.x, 5.0f);
  EXPECT_NE(root->Find("Deep/Deeper/Deepest"), nullptr);
  EXPECT_TRUE(names(root->Find("Bad")).empty());
  // The whole list is compared, so the bad value in the style is reported once, under the node
  // that uses it, and nothing else is logged.
  EXPECT_EQ(f.capture.lines(), std::vector<std::string>{"c.json: Bad: \"children\" is a list"});
}

// Files read ahead build as the same files read when built, errors included; a file that was not read
// ahead is read as it is built.
TEST(UiLayout, AFolderReadAheadBuildsAsItsFilesWould) {
  const support::TempDir temp;
  const std::filesystem::path& dir = temp.path();
  const auto write = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
  write("theme.json", R"({ "colors": { "ink": "#102030" } })");
  write("good.json", R"({ "name": "Good", "image": { "color": "ink" }, "children": [ { "name": "Kid" } ] })");
  write("broken.json", "{ not json");
  write("notes.txt", R"({ "name": "Text" })");
  std::filesystem::create_directory(dir / "sub.json");
  const std::shared_ptr<const ParsedLayouts> parsed = ParsedLayouts::ReadFolder(dir);
  // The three are theme, good and broken: a file that does not parse counts too, and its error is
  // logged only when it is built.
  EXPECT_EQ(parsed->fileCount(), 3u) << "the .json files only";
  // Changing the file after the read lets the built node's name tell which copy was used: Good
  // from memory, Changed from disk.
  write("good.json", R"({ "name": "Changed" })");
  write("late.json", R"({ "name": "Late" })");

  Fixture f;
  f.builder.ReadAheadFrom(parsed);
  ASSERT_TRUE(f.builder.LoadTheme(dir / "theme.json"));
  // The extra "." spells the path differently from dir / "good.json"; the copy read ahead must be
  // found all the same.
  Node* good = f.builder.BuildFile(dir / "." / "good.json", *f.canvas);
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->name(), "Good") << "as it was read ahead";
  EXPECT_NE(good->Find("Kid"), nullptr);
  EXPECT_NEAR(good->GetComponent<Image>()->color.b, 0x30 / 255.0f, 1e-6);
  ASSERT_NE(f.builder.BuildFile(dir / "late.json", *f.canvas), nullptr);
  EXPECT_TRUE(f.capture.lines().empty());
  EXPECT_EQ(f.builder.BuildFile(dir / "broken.json", *f.canvas), nullptr);
  EXPECT_EQ(f.builder.BuildFile(dir / "missing.json", *f.canvas), nullptr);
  EXPECT_EQ(
      f.capture.lines(),
      (std::vector<std::string>{
          (dir / "broken.json").string() + ": not valid JSON; the layout is not built",
          "cannot read the UI layout " + (dir / "missing.json").string() + " (No such file or directory)"}));
  f.builder.ReadAheadFrom(nullptr);
  EXPECT_EQ(f.builder.BuildFile(dir / "good.json", *f.canvas)->name(), "Changed") << "read again once let go";
  std::filesystem::remove_all(dir);
}

TEST(UiLayout, AGridPlacesItsChildrenAndWhatIsBuiltIntoItLater) {
  Fixture f;
  Node* row = f.builder.BuildText(R"({ "name": "Row", "anchor": [0.5, 1], "size": [400, 200],
    "grid": { "columns": 3, "cell": [100, 40], "gap": [20, 10] },
    "children": [ { "name": "A" }, { "name": "B" }, { "name": "C" } ] })",
                                  "row.json", *f.canvas);
  ASSERT_NE(row, nullptr);
  const auto pos = [&](const char* n) {
    return row->Find(n)->GetComponent<RectTransform>()->anchoredPosition;
  };
  // Three cells and two gaps span 3 x 100 + 2 x 20 = 340 units, centred on the row's top middle:
  // centres lie 100 + 20 = 120 apart, and the first line's centre is 40 / 2 = 20 below the top.
  EXPECT_EQ(pos("A").x, -120.0f);
  EXPECT_EQ(pos("B").x, 0.0f);
  EXPECT_EQ(pos("C").x, 120.0f);
  EXPECT_EQ(pos("A").y, -20.0f);
  f.builder.BuildText(R"({ "name": "D" })", "d.json", *row);
  EXPECT_EQ(pos("D").x, 0.0f) << "a short last row is centred";
  // The second line lies one cell and one gap lower: -20 - (40 + 10) = -70.
  EXPECT_EQ(pos("D").y, -70.0f);
}

TEST(UiNavigator, BackAndFocusStayInTheTopmostShownPopup) {
  Fixture f;
  f.builder.BuildText(R"({ "name": "Menu", "stretch": 0, "children": [
      { "name": "M1", "pos": [-200, 0], "button": {} }, { "name": "M2", "pos": [200, 0], "button": {} } ] })",
                      "menu.json", *f.canvas);
  Node* popup =
      f.builder.BuildText(R"({ "name": "Popup", "stretch": 0, "back": "Popup.Close", "active": false,
      "children": [ { "name": "P1", "pos": [0, 100], "button": {} }, { "name": "P2", "pos": [0, -100],
                      "button": { "onClick": "Popup.Close" } } ] })",
                          "popup.json", *f.canvas);
  int closed = 0;
  f.world.uiOperations().Register("Popup.Close", [&] {
    ++closed;
    popup->SetActive(false);
  });
  UiNavigator nav;
  const Vec2 screen{720.0f, 1280.0f};
  EXPECT_FALSE(nav.Back(f.world.root(), f.world.uiOperations())) << "nothing to go back from";
  // With nothing focused, the first move lands on a control rather than stepping from one, so M1
  // comes before M2.
  EXPECT_EQ(&nav.Move(f.world.root(), {1, 0}, screen)->node(), f.canvas->Find("Menu/M1"));
  EXPECT_EQ(&nav.Move(f.world.root(), {1, 0}, screen)->node(), f.canvas->Find("Menu/M2"));
  EXPECT_EQ(&nav.Move(f.world.root(), {1, 0}, screen)->node(), f.canvas->Find("Menu/M2"))
      << "nothing further";

  popup->SetActive(true);
  EXPECT_EQ(&nav.Move(f.world.root(), {0, 1}, screen)->node(), popup->Find("P1")) << "the pop-up is modal";
  // Directions use screen axes, with y growing downwards, while "pos" grows upwards: {0, 1} goes
  // from P1 at 100 to P2 at -100.
  EXPECT_EQ(&nav.Move(f.world.root(), {0, 1}, screen)->node(), popup->Find("P2"));
  // P2 has the focus, so activating it runs Popup.Close through its onClick; the Back below
  // reaches the same operation through the pop-up's "back" property.
  EXPECT_TRUE(nav.Activate(f.world.root()));
  EXPECT_EQ(closed, 1);
  popup->SetActive(true);
  EXPECT_TRUE(nav.Back(f.world.root(), f.world.uiOperations()));
  EXPECT_EQ(closed, 2);
}

// The focus follows what the keys reach: a pop-up's first control as it opens (the marked one, waited
// for until it can be pressed), none on a play screen, whose confirming keys are the play's.
TEST(UiNavigator, ThePopupOnTopTakesTheFocusAndAPlayScreenKeepsNone) {
  Fixture f;
  Node* play = f.builder.BuildText(R"({ "name": "Play", "stretch": 0, "back": "Play.Menu", "playScreen": true,
      "children": [ { "name": "Gear", "pos": [200, 500], "button": {} } ] })",
                                   "play.json", *f.canvas);
  Node* popup =
      f.builder.BuildText(R"({ "name": "Popup", "stretch": 0, "back": "Popup.Close", "active": false,
      "children": [ { "name": "Open", "pos": [0, 100], "button": {} },
                    { "name": "Close", "pos": [0, -100], "button": { "firstFocus": true, "interactable": false } } ] })",
                          "popup.json", *f.canvas);
  ASSERT_NE(play, nullptr);
  ASSERT_NE(popup, nullptr);
  const auto focused = [&](const char* path) {
    return f.canvas->Find(path)->GetComponent<Button>()->focused;
  };
  UiNavigator nav;
  // Follow brings the focus up to date with what is shown, so the test calls it after each change
  // to the pop-up.
  nav.Follow(f.world.root());
  EXPECT_EQ(nav.Move(f.world.root(), {1, 0}, {720.0f, 1280.0f}), nullptr) << "no focus on a play screen";
  EXPECT_FALSE(nav.Confirm(f.world.root())) << "the key is the play's";
  EXPECT_FALSE(focused("Play/Gear"));

  popup->SetActive(true);
  nav.Follow(f.world.root());
  EXPECT_FALSE(focused("Popup/Open")) << "the marked control is waited for";
  // True means the key was taken, not that a control was pressed: nothing has the focus yet.
  EXPECT_TRUE(nav.Confirm(f.world.root())) << "a pop-up takes its keys";
  EXPECT_FALSE(focused("Popup/Open"));
  popup->Find("Close")->GetComponent<Button>()->interactable = true;
  nav.Follow(f.world.root());
  EXPECT_TRUE(focused("Popup/Close"));
  EXPECT_TRUE(popup->Find("Close")->GetComponent<Button>()->focusRing) << "the keys were used";
  nav.PointerPressed(f.world.root());
  EXPECT_TRUE(focused("Popup/Close")) << "the pointer leaves the focus for the next key";
  EXPECT_FALSE(popup->Find("Close")->GetComponent<Button>()->focusRing) << "and hides its ring";
  popup->SetActive(false);
  nav.Follow(f.world.root());
  EXPECT_FALSE(focused("Popup/Close")) << "the focus goes back to the play";
  EXPECT_FALSE(nav.Confirm(f.world.root()));
}

}  // namespace
}  // namespace engine
