// The board's visual effects: each moment of play leaves its shapes in the effects layer, the player's
// settings take motion and marks away, the master switch takes everything away, and nothing in the layer
// points at a dot once the board that held it is gone.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/shape_layer.hpp"
#include "game/board_effects.hpp"
#include "support/board_fixture.hpp"
#include "support/level_builder.hpp"

namespace Vessik::Duovex {
namespace {

using support::Board;
using support::LevelBuilder;
using Kind = engine::DrawnShape::Kind;

engine::ShapeLayer& Layer(Board& b) { return *b.world->Find("Effects")->GetComponent<engine::ShapeLayer>(); }
BoardEffects& Effects(Board& b) { return *b.world->Find("Effects")->GetComponent<BoardEffects>(); }

int CountShapes(Board& b, Kind kind, const engine::Node* follow = nullptr) {
  const auto& shapes = Layer(b).shapes;
  return static_cast<int>(std::count_if(shapes.begin(), shapes.end(), [&](const engine::DrawnShape& s) {
    return s.kind == kind && (follow == nullptr || s.follow == follow);
  }));
}

// Strokes of the check or the cross: bars of their own (a trail's bars follow its dot).
int MarkStrokes(Board& b) {
  const auto& shapes = Layer(b).shapes;
  return static_cast<int>(std::count_if(shapes.begin(), shapes.end(), [](const engine::DrawnShape& s) {
    return s.kind == Kind::Bar && s.follow == nullptr;
  }));
}

// A level of one pair that clears with one tap, and one that fails at once (a dot waits on each attach
// point).
std::vector<std::shared_ptr<Level>> ClearThenFail() {
  return {LevelBuilder().Number(1).Top(1, 0).Bottom(1, 0).Shared(),
          LevelBuilder().Number(2).Top(1, 1).Bottom(1, 1).Shared(),
          LevelBuilder().Number(3).Top(1, 1).Bottom(1, 1).Shared(),
          LevelBuilder().Number(4).Top(1, 1).Bottom(1, 1).Shared()};
}

TEST(Effects, LandingPopsTheDotsAndTheFlightLeavesATrail) {
  Board b(ClearThenFail());
  b.Play();
  DotManager* top = b.g().DotsTop[0];
  b.Tap();
  b.Frames(3);  // launched and flying
  EXPECT_GT(CountShapes(b, Kind::Bar, &top->node()), 0) << "the trail follows the flying dot";
  b.FramesUntil([&] { return b.g().canShoot || b.g().isGameOver; });
  b.Frame();
  EXPECT_EQ(CountShapes(b, Kind::Disc, &top->node()), 1) << "the pop of the landed dot";
  EXPECT_GE(CountShapes(b, Kind::Ring), 2) << "a ripple on each rim";
}

TEST(Effects, AClearBurstsAndChecksAndTheNextBoardArrives) {
  Board b(ClearThenFail());
  b.Play();
  b.ShootAndWait();
  b.Frames(4);
  ASSERT_TRUE(b.g().success);
  EXPECT_GT(Effects(b).liveParticles(), 0);
  EXPECT_EQ(MarkStrokes(b), 4) << "a check mark: two strokes and their shadows";
  ASSERT_GT(b.FramesUntil([&] { return b.Builds() == 2; }), 0);
  EXPECT_GT(Layer(b).viewFade, 0.5f) << "the new board starts faded in the ground";
  for (const engine::DrawnShape& s : Layer(b).shapes) EXPECT_EQ(s.follow, nullptr);
  b.Frames(20);
  EXPECT_EQ(Layer(b).viewFade, 0.0f);
  EXPECT_EQ(Layer(b).viewScale, 1.0f);
}

TEST(Effects, AnUnseenBoardKeepsNoShapesAndZoomsItsCaptionAsADrawnOne) {
  // The caption's scale is the one thing of the scene the effects move: a world nobody looks at keeps it
  // frame for frame, and only the drawn shapes are left out.
  Board seen(ClearThenFail());
  Board unseen(ClearThenFail());
  unseen.world->SetUnseen(true);
  std::vector<float> scales[2];
  int mostParticles[2] = {0, 0};
  Board* boards[2] = {&seen, &unseen};
  for (int k = 0; k < 2; ++k) {
    Board& b = *boards[k];
    b.Play();
    b.ShootAndWait();
    for (int i = 0; i < 60; ++i) {
      b.Frame();
      scales[k].push_back(b.g().levelText->node().localScale().x);
      mostParticles[k] = std::max(mostParticles[k], Effects(b).liveParticles());
    }
  }
  EXPECT_GT(mostParticles[0], 0);
  EXPECT_EQ(mostParticles[1], 0);
  EXPECT_EQ(scales[0], scales[1]);
  EXPECT_NE(std::count(scales[0].begin(), scales[0].end(), 1.0f), 60) << "the caption zoomed meanwhile";
}

TEST(Effects, AFailureMarksTheTwoDotsThatTouchedAndShakes) {
  Board b(ClearThenFail(), [](engine::MemoryStore& s) { s.SetInt("LEVEL_PLAYED", 2); });
  b.Play();
  const engine::Node* fixedTop = b.g().CircleBorderTOP->GetChild(0);
  const engine::Node* fixedBottom = b.g().CircleBorderBOTTOM->GetChild(0);
  b.Tap();
  ASSERT_GT(b.FramesUntil([&] { return b.g().isGameOver; }, 30), 0);
  b.Frame();
  EXPECT_TRUE(Effects(b).shaking());
  EXPECT_NE(Layer(b).viewOffset, engine::Vec2{});
  // The first contact reported fails the level: its two dots, one of them a fixed one, are ringed.
  EXPECT_EQ(CountShapes(b, Kind::Ring), 2);
  EXPECT_EQ(CountShapes(b, Kind::Ring, fixedTop) + CountShapes(b, Kind::Ring, fixedBottom), 1);
  b.Frames(4);
  EXPECT_EQ(MarkStrokes(b), 4) << "a cross: two strokes and their shadows";
  b.Frames(20);
  EXPECT_FALSE(Effects(b).shaking()) << "the shake is short";
}

TEST(Effects, ReduceMotionKeepsMarksAndDropsShakeSparksAndZooms) {
  Board b(ClearThenFail(), [](engine::MemoryStore& s) { s.SetInt("reduceMotion", 1); });
  b.Play();
  b.ShootAndWait();
  b.Frames(4);
  ASSERT_TRUE(b.g().success);
  EXPECT_EQ(Effects(b).liveParticles(), 0);
  EXPECT_EQ(MarkStrokes(b), 4) << "the check mark stays";
  EXPECT_EQ(b.g().levelText->node().localScale().x, 1.0f) << "no caption zoom";
  ASSERT_GT(b.FramesUntil([&] { return b.Builds() == 2; }), 0);
  EXPECT_EQ(Layer(b).viewScale, 1.0f) << "the boards fade, they do not zoom";
  b.Frames(20);
  b.Tap();
  ASSERT_GT(b.FramesUntil([&] { return b.g().isGameOver; }, 30), 0);
  b.Frame();
  EXPECT_FALSE(Effects(b).shaking());
  EXPECT_EQ(Layer(b).viewOffset, engine::Vec2{});
  EXPECT_EQ(CountShapes(b, Kind::Ring), 2) << "both touched dots ringed";
}

TEST(Effects, OutcomeCueOffLeavesNoMarks) {
  Board b(ClearThenFail(), [](engine::MemoryStore& s) { s.SetInt("outcomeCue", 0); });
  b.Play();
  b.ShootAndWait();
  b.Frames(4);
  ASSERT_TRUE(b.g().success);
  EXPECT_EQ(MarkStrokes(b), 0);
  EXPECT_GT(Effects(b).liveParticles(), 0) << "the burst is motion, not a mark";
}

TEST(Effects, TheHandHintsOnTheFirstLevelsUntilTheFirstTap) {
  for (const int level : {1, 3, 4}) {
    SCOPED_TRACE(level);
    Board b({LevelBuilder().Number(1).Top(2, 0).Bottom(2, 0).Shared(),
             LevelBuilder().Number(2).Top(2, 0).Bottom(2, 0).Shared(),
             LevelBuilder().Number(3).Top(2, 0).Bottom(2, 0).Shared(),
             LevelBuilder().Number(4).Top(2, 0).Bottom(2, 0).Shared()},
            [level](engine::MemoryStore& s) { s.SetInt("LEVEL_PLAYED", level); });
    const engine::Node* hint = b.world->root().Find("Canvas/InterGameUI/Hint");
    ASSERT_NE(hint, nullptr);
    b.Frames(2);
    EXPECT_FALSE(hint->activeSelf()) << "not before play starts";
    b.Play();
    b.Frames(2);
    EXPECT_EQ(hint->activeSelf(), level <= 3);
    b.ShootAndWait();
    b.Frame();
    EXPECT_FALSE(hint->activeSelf()) << "gone after the first tap";
  }
}

TEST(Effects, TheMasterSwitchTurnsEverythingOff) {
  SceneValues v;
  v.effectsEnabled = false;
  Board b(ClearThenFail(), {}, v);
  b.Play();
  for (int shot = 0; shot < 3; ++shot) {
    b.ShootAndWait();
    for (int i = 0; i < 50; ++i) {
      b.Frame();
      ASSERT_TRUE(Layer(b).shapes.empty());
      ASSERT_EQ(Layer(b).viewOffset, engine::Vec2{});
      ASSERT_EQ(Layer(b).viewFade, 0.0f);
      ASSERT_EQ(b.g().levelText->node().localScale().x, 1.0f);
    }
  }
  EXPECT_GE(b.Builds(), 2);
}

}  // namespace
}  // namespace Vessik::Duovex
