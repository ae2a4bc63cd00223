// The main menu's entrance and exit: timings, sides, fades, empty slots and the events raised once.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/ui/ui.hpp"
#include "ui/main_ui_controller.hpp"

namespace Vessik::Duovex {
namespace {

// A menu in a world of its own, with every controller event logged as name@frame. The listeners
// capture `this`, so a Menu has to stay at the address where it was built.
struct Menu {
  // `top` and `sides` elements (a side slot of false is empty); `grouped` elements get an opacity group.
  Menu(int top, std::vector<bool> sides, bool grouped = true, bool animateAtStart = true)
      : world(log, store) {
    // The off-screen places in the tests follow from this size: twice the height is 1920 for the
    // top elements, twice the width is 1080 for the sides.
    world.SetScreenSize({540.0f, 960.0f});
    engine::Node& canvas = world.CreateNode("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>().Stretch();
    const auto element = [&](const std::string& name) {
      engine::Node& n = canvas.CreateChild(name);
      // Neither coordinate is 0 or an off-screen place, so a test can tell an axis left alone (37
      // or 41) from one that was animated.
      n.AddComponent<engine::RectTransform>().anchoredPosition = {37.0f, 41.0f};
      if (grouped) n.AddComponent<engine::CanvasGroup>();
      return &n;
    };
    for (int i = 0; i < top; ++i) tops.push_back(element("Top" + std::to_string(i)));
    // An empty slot stays in the list as a null pointer, so the elements after it keep their
    // index, and the index decides the side they come from.
    for (std::size_t i = 0; i < sides.size(); ++i)
      sideNodes.push_back(sides[i] ? element("Side" + std::to_string(i)) : nullptr);
    controller = &canvas.AddComponentWith<MainUIController>([&](MainUIController& m) {
      m.toAnimateFromTop = tops;
      m.toAnimateHorizontaly = sideNodes;
      m.doAnimInAtStart = animateAtStart;
      m.OnUIAnimInStart.AddListener([this] { events.push_back("in-start@" + Now()); });
      m.OnUIAnimInEnd.AddListener([this] { events.push_back("in-end@" + Now()); });
      m.OnUIAnimOutStart.AddListener([this] { events.push_back("out-start@" + Now()); });
      m.OnUIAnimOutEnd.AddListener([this] { events.push_back("out-end@" + Now()); });
    });
    // Starts the components without running a frame, which is why the entrance's first event
    // carries frame number 0.
    world.StartPending();
  }
  std::string Now() const { return std::to_string(world.time().frameCount); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
  }
  static engine::Vec2 Pos(engine::Node* n) {
    return n->GetComponent<engine::RectTransform>()->anchoredPosition;
  }
  // For menus built with `grouped` true; without it the elements have no CanvasGroup to read.
  static float Alpha(engine::Node* n) { return n->GetComponent<engine::CanvasGroup>()->alpha; }

  engine::Log log;
  engine::MemoryStore store;
  // Built from log and store, so it is declared after them; it is also destroyed before them.
  engine::World world;
  std::vector<engine::Node*> tops;
  std::vector<engine::Node*> sideNodes;
  MainUIController* controller = nullptr;
  std::vector<std::string> events;
};

TEST(MainUIController, CreationSetsTheFixedStepAndItsCap) {
  Menu m(1, {true});
  // Compared exactly: 0.016666668 is 1/60 as a float, and the cap of 0.05 is three such steps.
  EXPECT_EQ(m.world.time().fixedDeltaTime, 0.016666668f);
  EXPECT_EQ(m.world.time().maximumDeltaTime, 0.05f);
  EXPECT_EQ(MainUIController::Instance, m.controller);
}

TEST(MainUIController, EntranceStaggersTheTopElementsAndEndsOnceAfterTheLast) {
  Menu m(3, {true});
  EXPECT_EQ(m.events, std::vector<std::string>{"in-start@0"});
  // Placed at y = 2H at once, invisible, x kept.
  EXPECT_EQ(Menu::Pos(m.tops[0]).y, 1920.0f);
  EXPECT_EQ(Menu::Pos(m.tops[0]).x, 37.0f);
  EXPECT_EQ(Menu::Alpha(m.tops[2]), 0.0f);
  // The sample points lie between the starts of neighbouring elements, 0.1 s apart: at 31 frames
  // one element is moving, at 38 frames two are, and the third still waits at 1920.
  m.Frames(31);  // 0.517 s: element 0 has started falling, element 1 not yet
  EXPECT_LT(Menu::Pos(m.tops[0]).y, 1920.0f);
  EXPECT_EQ(Menu::Pos(m.tops[1]).y, 1920.0f);
  EXPECT_GT(Menu::Alpha(m.tops[0]), 0.0f);
  m.Frames(7);  // 0.633 s
  EXPECT_LT(Menu::Pos(m.tops[1]).y, 1920.0f);
  EXPECT_EQ(Menu::Pos(m.tops[2]).y, 1920.0f);
  m.Frames(30);  // 1.133 s: elements 0 and 1 have landed
  EXPECT_EQ(Menu::Pos(m.tops[0]).y, 0.0f);
  EXPECT_EQ(Menu::Alpha(m.tops[0]), 1.0f);
  EXPECT_NE(Menu::Pos(m.tops[2]).y, 0.0f);
  // 128 frames in total, well past the end at frame 71, so a second end event would show up in the
  // list.
  m.Frames(60);
  EXPECT_EQ(Menu::Pos(m.tops[2]).y, 0.0f);
  // 1.0 + 0.1 * (3 - 1) = 1.2 s: the last tween completes in the 72nd frame (counted from 0: 71).
  EXPECT_EQ(m.events, (std::vector<std::string>{"in-start@0", "in-end@71"}));
}

TEST(MainUIController, SidesComeFromAndLeaveToAlternateSides) {
  Menu m(0, {true, true, true});
  EXPECT_EQ(Menu::Pos(m.sideNodes[0]).x, -1080.0f);
  EXPECT_EQ(Menu::Pos(m.sideNodes[1]).x, 1080.0f);
  EXPECT_EQ(Menu::Pos(m.sideNodes[2]).x, -1080.0f);
  // The sides move along x alone; y still has the value from the constructor.
  EXPECT_EQ(Menu::Pos(m.sideNodes[1]).y, 41.0f);
  m.Frames(120);
  for (engine::Node* n : m.sideNodes) EXPECT_EQ(Menu::Pos(n).x, 0.0f);
  // The from-top half has no element, so it never finishes: no end event (the implementer's choice kept).
  EXPECT_EQ(m.events, std::vector<std::string>{"in-start@0"});
  m.controller->DOAnimOUT();
  // One second is enough: with three sides the exit takes 0.6 + 0.03 * 2 = 0.66 s.
  m.Frames(60);
  EXPECT_EQ(Menu::Pos(m.sideNodes[0]).x, -1080.0f);
  EXPECT_EQ(Menu::Pos(m.sideNodes[1]).x, 1080.0f);
  EXPECT_EQ(Menu::Alpha(m.sideNodes[1]), 0.0f);
}

TEST(MainUIController, EmptySideSlotsCountAsDoneAndTheEndWaitsForTheTop) {
  Menu m(1, {false, false});
  m.Frames(59);
  // Just the start event so far: two empty slots that count as done must not end the entrance
  // while the top element is still falling.
  EXPECT_EQ(m.events.size(), 1u);
  m.Frames(1);  // 1.0 s, the 60th frame: the one top element lands
  EXPECT_EQ(m.events, (std::vector<std::string>{"in-start@0", "in-end@59"}));
}

TEST(MainUIController, ExitEndsAfterTheLongerArrayAndElementsWithoutGroupStayOpaque) {
  Menu m(2, {true, true, true, true}, /*grouped=*/false);
  m.Frames(120);
  // Drops the entrance's events, so the lists below hold the exit alone.
  m.events.clear();
  m.controller->DOAnimOUT();
  // The state and the start event change inside the call itself, before another frame runs.
  EXPECT_EQ(m.controller->screen(), MainUIController::Screen::Leaving);
  EXPECT_EQ(m.events, std::vector<std::string>{"out-start@120"});
  // 0.69 s is 41.4 frames. The first frame after the call has number 120, so the 42nd has number
  // 161.
  m.Frames(60);
  // 0.69 s = 0.6 + 0.03 * (4 - 1), rounded up to the 42nd frame after the call.
  EXPECT_EQ(m.events, (std::vector<std::string>{"out-start@120", "out-end@161"}));
  EXPECT_EQ(Menu::Pos(m.tops[1]).y, 1920.0f);
}

TEST(MainUIController, WithoutTheStartFlagTheMenuStaysAndNothingIsRaised) {
  Menu m(1, {true}, true, /*animateAtStart=*/false);
  m.Frames(90);
  EXPECT_TRUE(m.events.empty());
  // Still the constructor's value: neither the start place at 1920 nor the landing place at 0 was
  // written.
  EXPECT_EQ(Menu::Pos(m.tops[0]).y, 41.0f);
}

TEST(MainUIController, ScoreAndBestTexts) {
  Menu m(1, {true});
  engine::Node& labels = m.world.CreateNode("Labels");
  auto& best = labels.AddComponent<engine::Label>();
  auto& score = labels.AddComponent<engine::Label>();
  m.controller->textBest = &best;
  m.controller->scoreIngame = &score;
  m.controller->SetBestText(0);
  EXPECT_EQ(best.text, "Best\n 0");
  // The static setters take no controller, yet the labels attached to this one change: they work
  // through the live Instance, so a controller has to exist.
  MainUIController::SetUIBestScore(12);
  EXPECT_EQ(best.text, "Best\n 12");
  MainUIController::SetScore(-7);
  EXPECT_EQ(score.text, "-7");
}

}  // namespace
}  // namespace Vessik::Duovex
