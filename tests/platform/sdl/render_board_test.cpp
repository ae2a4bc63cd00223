// The picture of the board: what the board places in the world and the overlay places on the canvas must
// show up at the matching pixels, whatever the screen's size and aspect.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/node.hpp"
#include "engine/core/sprite.hpp"
#include "engine/ui/ui.hpp"
#include "game/dot_manager.hpp"
#include "game/game_manager.hpp"
#include "support/render_fixture.hpp"

namespace engine {
// Test names carry the screen size already; this keeps CTest's listing readable.
void PrintTo(const Vec2& v, std::ostream* out) { *out << v.x << "x" << v.y; }
}  // namespace engine

namespace {

using support::Describe;
using support::DrawnSession;
using support::Near;
using support::ToPixel;

// A shape's colour under a tint: its own shade times the tint.
engine::Color Shaded(engine::Color tint, engine::Color shade) {
  return {tint.r * shade.r, tint.g * shade.g, tint.b * shade.b, 1.0f};
}

#define EXPECT_PIXEL(actual, expected, tolerance) \
  EXPECT_TRUE(Near(actual, expected, tolerance))  \
      << "got " << Describe(actual) << ", want " << Describe(expected)

// Pixels near `colour` inside the element's rectangle.
int PixelsNear(const DrawnSession& d, const engine::RectTransform& rt, SDL_Color colour) {
  const auto at = engine::PlaceOnScreen(rt, d.session->world().screenSize());
  EXPECT_TRUE(at.has_value());
  int n = 0;
  for (int y = static_cast<int>(at->rect.y); y < static_cast<int>(at->rect.y + at->rect.h); ++y) {
    for (int x = static_cast<int>(at->rect.x); x < static_cast<int>(at->rect.x + at->rect.w); ++x) {
      if (Near(d.target->PixelAt(x, y), colour, 40)) ++n;
    }
  }
  return n;
}

class RenderBoardTest : public testing::TestWithParam<engine::Vec2> {};

TEST_P(RenderBoardTest, CirclesQueuesAndCaptionAreWhereTheBoardPutsThem) {
  DrawnSession d(GetParam());
  d.session->StartPlay();
  d.Frames(3);
  Vessik::Duovex::GameManager& g = d.session->game();
  const Vessik::Duovex::SceneValues& v = d.session->sceneValues();

  for (engine::Node* circle : {g.CircleTOP, g.CircleBOTTOM}) {
    SCOPED_TRACE(circle->name());
    const engine::Vec3 c = circle->position();
    EXPECT_PIXEL(d.PixelAtWorld(c), ToPixel(g.CircleCenterSprite->color), 12);
    // The body disc beside the centre ball, left and right, where no line runs this early in the turn.
    const SDL_Color body = ToPixel(Shaded(g.BackgroundColor, v.bodyShade));
    EXPECT_PIXEL(d.PixelAtWorld(c + engine::Vec3{-1.8f, 0.0f, 0.0f}), body, 12);
    EXPECT_PIXEL(d.PixelAtWorld(c + engine::Vec3{1.8f, 0.0f, 0.0f}), body, 12);
  }
  ASSERT_FALSE(g.DotsTop.empty());
  ASSERT_FALSE(g.DotsBottom.empty());
  EXPECT_PIXEL(d.PixelAtWorld(g.getDotPositionTop(0)), ToPixel(g.DotsTop[0]->DotSprite->color), 12);
  EXPECT_PIXEL(d.PixelAtWorld(g.getDotPositionBottom(0)), ToPixel(g.DotsBottom[0]->DotSprite->color), 12);
  // Between the queues' slots 0 lies the backdrop: nothing else sits in the middle of the screen.
  EXPECT_PIXEL(d.PixelAtWorld({0.0f, 0.0f, 0.0f}), ToPixel(Shaded(g.BackgroundColor, v.backdropShade)), 12);

  const auto* caption = g.levelText->node().GetComponent<engine::RectTransform>();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(g.levelText->text, "Level 1");
  EXPECT_GT(PixelsNear(d, *caption, ToPixel(g.levelText->color)), 50) << "the caption's glyphs";
}

// Turned sprites: once the rims have turned a good way, each rim dot's line still runs from the dot to its
// circle's centre (a turn drawn the wrong way round would point it elsewhere).
TEST_P(RenderBoardTest, LinesOfRimDotsReachTheirCentreAsTheRimsTurn) {
  DrawnSession d(GetParam());
  d.session->StartPlay();
  d.Frames(50);
  Vessik::Duovex::GameManager& g = d.session->game();
  const Vessik::Duovex::SceneValues& v = d.session->sceneValues();
  // Lines are drawn at least two pixels wide, so every screen size can be sampled.
  for (engine::Node* rim : {g.CircleBorderTOP, g.CircleBorderBOTTOM}) {
    SCOPED_TRACE(rim->name());
    EXPECT_GT(std::fabs(rim->rotation()), 20.0f) << "the rim should have turned by now";
    ASSERT_GT(rim->childCount(), 0u);
    const engine::Node& dot = *rim->GetChild(0);
    const SDL_Color line = ToPixel(dot.GetComponent<engine::SpriteRenderer>()->color);
    // Beside the line lies the backdrop (outside the body disc, which reaches half way) or the body; a line
    // of a few pixels blends into them, so it counts when it is clearly nearer the line's colour.
    auto distance = [](SDL_Color a, SDL_Color b) {
      return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    const engine::Vec3 from = dot.position();
    const engine::Vec3 to = rim->parent()->position();
    for (float t : {0.3f, 0.7f}) {
      // Beyond the inner disc the line crosses the backdrop, inside it the disc.
      const SDL_Color beside = ToPixel(Shaded(g.BackgroundColor, t < 0.5f ? v.backdropShade : v.bodyShade));
      const engine::Vec2 p = d.View().ToScreen(from + (to - from) * t);
      // The closest of the pixels around the point: the line is only a few pixels wide.
      int best = 1 << 30;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const SDL_Color c = d.target->PixelAt(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
          best = std::min(best, distance(c, line));
        }
      }
      EXPECT_LT(best, distance(beside, line) * 3 / 4) << "at " << t << " of the way to the centre";
    }
  }
}

TEST_P(RenderBoardTest, PlayControlShowsUntilPlayStarts) {
  DrawnSession d(GetParam());
  d.Frames(80);  // the menu's entrance
  engine::Node* button = d.session->world().Find("BtnStart");
  ASSERT_NE(button, nullptr);
  const auto& rt = *button->GetComponent<engine::RectTransform>();
  const SDL_Color face = ToPixel(button->GetComponent<engine::Image>()->color);
  const auto at = engine::PlaceOnScreen(rt, d.session->world().screenSize());
  ASSERT_TRUE(at.has_value());
  // Between the icon and the caption, inside the face; no dot lies there.
  const int fx = static_cast<int>(at->rect.x + at->rect.w * 0.30f);
  const int fy = static_cast<int>(at->rect.y + at->rect.h * 0.45f);
  EXPECT_PIXEL(d.target->PixelAt(fx, fy), face, 8);
  const auto* text = button->Find("Text")->GetComponent<engine::RectTransform>();
  EXPECT_GT(PixelsNear(d, *text, ToPixel(button->Find("Text")->GetComponent<engine::Label>()->color)), 50);

  d.session->StartPlay();
  d.Frames(1);
  EXPECT_FALSE(Near(d.target->PixelAt(fx, fy), face, 40)) << "the button is gone once play starts";
  EXPECT_FALSE(button->activeInHierarchy());
}

TEST_P(RenderBoardTest, FlashesTintTheWholeBoard) {
  struct Flash {
    const char* name;
    void (Vessik::Duovex::GameManager::*start)();
    engine::Color Vessik::Duovex::GameManager::*color;
  };
  const Flash flashes[] = {
      {"fail", &Vessik::Duovex::GameManager::DOGameOver, &Vessik::Duovex::GameManager::FailColor},
      {"success", &Vessik::Duovex::GameManager::LevelUnlocked, &Vessik::Duovex::GameManager::SuccessColor}};
  for (const Flash& f : flashes) {
    SCOPED_TRACE(f.name);
    DrawnSession d(GetParam());
    // The flash alone: the effects' sparks and shake would cross the sampled points.
    d.session->world().Find("Effects")->SetActive(false);
    d.session->StartPlay();
    d.Frames(2);
    Vessik::Duovex::GameManager& g = d.session->game();
    const Vessik::Duovex::SceneValues& v = d.session->sceneValues();
    (g.*f.start)();
    d.Frames(12);  // past the delay and the 0.1 s tint, before the way back at 0.3 s
    const engine::Color tint = g.*f.color;
    const engine::Vec3 c = g.CircleTOP->position();
    EXPECT_PIXEL(d.PixelAtWorld(c + engine::Vec3{-1.8f, 0.0f, 0.0f}), ToPixel(Shaded(tint, v.bodyShade)), 12);
    EXPECT_PIXEL(d.target->PixelAt(2, 2), ToPixel(Shaded(tint, v.backdropShade)), 8)
        << "the backdrop, in a corner";
    d.Frames(40);  // back to normal and the next board built
    EXPECT_PIXEL(d.target->PixelAt(2, 2), ToPixel(Shaded(g.BackgroundColor, v.backdropShade)), 8);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, RenderBoardTest,
                         testing::Values(engine::Vec2{1080.0f, 1920.0f}, engine::Vec2{540.0f, 960.0f},
                                         engine::Vec2{1280.0f, 720.0f}),
                         [](const testing::TestParamInfo<engine::Vec2>& info) {
                           return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
