// The layout holds on every screen shape and level: no label or control of the menu or the overlay lies
// over a rim, a dot or another label, and none is cut by the screen's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/sprite.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/ui.hpp"
#include "game/dot_manager.hpp"
#include "game/game_manager.hpp"
#include "game/level_manager.hpp"
#include "scene/board_scene.hpp"
#include "scene/screens_scene.hpp"
#include "ui/main_ui_controller.hpp"

namespace Vessik::Duovex {
namespace {

// Centre and radius are in screen pixels, with y growing downwards like the label boxes.
struct Circle {
  engine::Vec2 centre;
  float radius;
};

// Clamping the centre to the rectangle gives its nearest point. For a 10 by 10 box at the origin
// and a centre at (13, 14) that is (10, 10), 5 away: radius 6 overlaps, radius 5 only touches and
// does not count. A centre inside the box has distance 0.
bool Overlaps(const engine::Rect& r, const Circle& c) {
  const float x = std::clamp(c.centre.x, r.x, r.x + r.w);
  const float y = std::clamp(c.centre.y, r.y, r.y + r.h);
  return std::hypot(c.centre.x - x, c.centre.y - y) < c.radius;
}

// The strict comparisons let boxes share an edge without overlapping.
bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class LayoutCheck : public ::testing::TestWithParam<engine::Vec2> {
 protected:
  // The texts, store and screen size are set before anything is built, so the scenes are laid out
  // for the tested shape from the start. The screens come after the board because they are built
  // on it, and both belong between BeginLoad and EndLoad; StartPending follows once the load is
  // closed.
  void SetUp() override {
    localization.LoadFile(std::string(DUOVEX_ASSETS_DIR) + "/texts.tsv");
    world = std::make_unique<engine::World>(log, store);
    world->SetLocalization(&localization);
    world->SetScreenSize(GetParam());
    world->BeginLoad();
    board = BuildBoardScene(*world, {}, LoadLevelTable(std::string(DUOVEX_ASSETS_DIR) + "/levels.tsv", log),
                            nullptr);
    screens = BuildScreens(*world, board, {DUOVEX_ASSETS_DIR, "English"});
    world->EndLoad();
    world->StartPending();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(1.0f / 60.0f);
  }
  // The orthographic size is half the visible height. With a half height of 20 on a 1920 pixel
  // screen, one unit is 1920 / 40 = 48 pixels, and a point 5 units above the camera lands 240
  // pixels above the middle. World y grows upwards and screen y downwards, hence the subtraction.
  engine::Vec2 ToScreen(engine::Vec3 p) const {
    const engine::Camera& cam = *world->mainCamera();
    const engine::Vec2 s = world->screenSize();
    const float ppu = s.y / (2.0f * cam.orthographicSize);
    const engine::Vec3 c = cam.node().position();
    return {s.x * 0.5f + (p.x - c.x) * ppu, s.y * 0.5f - (p.y - c.y) * ppu};
  }
  float Pixels(float worldUnits) const {
    return worldUnits * world->screenSize().y / (2.0f * world->mainCamera()->orthographicSize);
  }
  // The rims with the dots on them, and every queued dot.
  std::vector<Circle> BoardCircles() const {
    const GameManager& g = *board.gameManager;
    // These are the default scene values, so the circles match the board only while SetUp builds
    // it with the defaults too.
    const SceneValues v;
    std::vector<Circle> out;
    for (const engine::Node* circle : {g.CircleTOP, g.CircleBOTTOM})
      out.push_back({ToScreen(circle->position()), Pixels(v.attachDistance + v.dotSize * 0.5f)});
    for (const auto* queue : {&g.DotsTop, &g.DotsBottom})
      for (const DotManager* d : *queue)
        out.push_back({ToScreen(d->node().position()), Pixels(v.dotSize * 0.5f)});
    return out;
  }
  // Boxes of the shown labels and buttons under `root` (a button's own label inside it counts as the button).
  std::vector<std::pair<std::string, engine::Rect>> Boxes(engine::Node& root) const {
    std::vector<std::pair<std::string, engine::Rect>> out;
    Collect(root, out, false);
    return out;
  }
  void Collect(engine::Node& n, std::vector<std::pair<std::string, engine::Rect>>& out,
               bool insideButton) const {
    // A hidden node ends the walk for its whole subtree.
    if (!n.activeInHierarchy()) return;
    const bool button = n.GetComponent<engine::Button>() != nullptr;
    const auto* label = n.GetComponent<engine::Label>();
    if ((button || (label != nullptr && !label->text.empty())) && !insideButton) {
      // Each shown button or non-empty label needs a RectTransform, since the pointer is
      // dereferenced unchecked. A node for which no place on the screen is returned is left out.
      if (auto at = engine::PlaceOnScreen(*n.GetComponent<engine::RectTransform>(), world->screenSize()))
        out.emplace_back(n.name(), at->rect);
    }
    for (std::size_t i = 0; i < n.childCount(); ++i) Collect(*n.GetChild(i), out, insideButton || button);
  }
  void ExpectClear(engine::Node& root, const std::string& what) {
    const auto boxes = Boxes(root);
    const engine::Vec2 s = world->screenSize();
    const std::vector<Circle> circles = BoardCircles();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const auto& [name, r] = boxes[i];
      // Half a pixel of slack on each side absorbs rounding in the layout.
      EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= s.x + 0.5f && r.y + r.h <= s.y + 0.5f)
          << what << ": " << name << " is cut by the screen's edge";
      for (const Circle& c : circles)
        EXPECT_FALSE(Overlaps(r, c)) << what << ": " << name << " lies over the board at (" << c.centre.x
                                     << ", " << c.centre.y << ")";
      // Starting at i + 1 compares each pair once and no box with itself.
      for (std::size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(Overlaps(r, boxes[j].second)) << what << ": " << name << " overlaps " << boxes[j].first;
    }
  }

  // ExpectClear over the board of each level of the table in turn.
  void ExpectClearAtEveryLevel(engine::Node& root, const std::string& what) {
    GameManager& g = *board.gameManager;
    for (int n = 1; n <= 1200 && !HasFailure(); ++n) {
      g.SetLevelPlayed(n);
      g.CleanDots();
      g.CreateGame();
      Frames(1);
      ExpectClear(root, what + std::to_string(n));
    }
  }

  // Members are destroyed in reverse order, so the world goes before the log, store and
  // localization it was given. Keep it declared after them.
  engine::Log log;
  engine::MemoryStore store;
  engine::Localization localization{log};
  std::unique_ptr<engine::World> world;
  BoardScene board;
  ScreensScene screens;
};

TEST_P(LayoutCheck, TheMenuAndTheOverlayKeepClearOfTheBoardAtEveryLevel) {
  Frames(90);  // the entrance is over
  ExpectClear(*world->Find("Canvas/MainUI"), "menu");
  screens.mainUI->StartGame();
  board.inGameOverlay->SetActive(true);
  ExpectClearAtEveryLevel(*world->Find("Canvas/GameUI"), "level ");
}

// The menu shows over the board of whatever level the player has reached (and comes back over it after a
// daily challenge): its controls, the daily control among them, keep clear of every level's board.
TEST_P(LayoutCheck, TheMenuKeepsClearOfTheBoardOfEveryLevel) {
  Frames(90);
  ExpectClearAtEveryLevel(*world->Find("Canvas/MainUI"), "menu over level ");
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutCheck,
                         ::testing::Values(engine::Vec2{1080, 2520}, engine::Vec2{1080, 2340},
                                           engine::Vec2{1080, 1920}, engine::Vec2{1536, 2048},
                                           engine::Vec2{1920, 1080}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the size
                           // is written as 1080x2520.
                           return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
}  // namespace Vessik::Duovex
