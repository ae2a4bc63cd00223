// Pop-up slides and tints, and the canvas fit's choice.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/ui/ui.hpp"
#include "ui/canvas_fit.hpp"
#include "ui/window_anime_manager.hpp"

namespace Vessik::Duovex {
namespace {

// Root, backdrop and window are nested in that order. The manager sits on the root, outside the
// backdrop it switches on and off, so hiding the backdrop does not switch off the manager's own
// node.
struct Popup {
  Popup() : world(log, store) {
    engine::Node& root = world.CreateNode("Popup");
    backdrop = &root.CreateChild("Backdrop");
    backdrop->AddComponent<engine::RectTransform>();
    image = &backdrop->AddComponent<engine::Image>();
    window = &backdrop->CreateChild("Window");
    rt = &window->AddComponent<engine::RectTransform>();
    rt->anchoredPosition.x = 333.0f;  // wherever an earlier call left it
    // Starts hidden, so a test that finds it active knows that ShowWindowAnime switched it on.
    backdrop->SetActive(false);
    anime = &root.AddComponentWith<WindowAnimeManager>([&](WindowAnimeManager& a) {
      a.MainUI = backdrop;
      a.WindowUI = window;
    });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
  }
  engine::Log log;
  engine::MemoryStore store;
  engine::World world;
  engine::Node* backdrop;
  engine::Node* window;
  engine::RectTransform* rt;
  engine::Image* image;
  WindowAnimeManager* anime;
};

// Compared with a tolerance, since a faded colour is the result of float arithmetic.
void ExpectColor(engine::Color a, engine::Color b) {
  EXPECT_NEAR(a.r, b.r, 1e-5);
  EXPECT_NEAR(a.g, b.g, 1e-5);
  EXPECT_NEAR(a.b, b.b, 1e-5);
  EXPECT_NEAR(a.a, b.a, 1e-5);
}

TEST(WindowAnimeManager, ShowSlidesInFromTheLeftInAThirdOfASecondOverTheWarmTint) {
  Popup p;
  p.anime->ShowWindowAnime();
  EXPECT_TRUE(p.backdrop->activeSelf());
  // Placed by the call itself, before a frame runs: the slide starts from -720 whatever the
  // earlier x was, here 333.
  EXPECT_EQ(p.rt->anchoredPosition.x, -720.0f);
  ExpectColor(p.image->color, WindowAnimeManager::kHiddenTint);
  p.Frames(10);
  EXPECT_GT(p.rt->anchoredPosition.x, -720.0f);
  EXPECT_LT(p.rt->anchoredPosition.x, 0.0f);
  // 21 frames in all, one more than the 20 that make a third of a second, so rounding in the
  // summed frame times cannot leave the slide just short of its end.
  p.Frames(11);  // 0.35 s
  EXPECT_EQ(p.rt->anchoredPosition.x, 0.0f);
  ExpectColor(p.image->color, {1.0f, 0.88f, 0.78f, 0.7f});
}

TEST(WindowAnimeManager, HideSlidesOutToTheRightAndHidesTheBackdropOnlyAfterItsFade) {
  Popup p;
  p.anime->ShowWindowAnime();
  p.Frames(30);
  p.anime->HideWindowAnime();
  // 20 frames are nominally the whole third of a second, yet the fade is expected to finish in the
  // 21st, and the backdrop must stay active until then.
  p.Frames(20);
  EXPECT_TRUE(p.backdrop->activeSelf()) << "still fading";
  EXPECT_GT(p.image->color.a, 0.0f);
  p.Frames(1);  // 0.35 s
  EXPECT_EQ(p.rt->anchoredPosition.x, 720.0f);
  EXPECT_FALSE(p.backdrop->activeSelf());
  EXPECT_TRUE(p.window->activeSelf()) << "the window itself is left shown, off to the right";
}

TEST(WindowAnimeManager, ReopenedWhileLeavingItStaysShownAndClosedWhileComingInItLeaves) {
  Popup p;
  p.anime->ShowWindowAnime();
  p.Frames(30);
  p.anime->HideWindowAnime();
  p.Frames(10);  // halfway out
  p.anime->ShowWindowAnime();
  // Long enough for the interrupted fade-out to have run its course too, so an end action left
  // over from it would have hidden the backdrop by now.
  p.Frames(40);
  EXPECT_TRUE(p.backdrop->activeSelf()) << "the first fade-out's end must not hide the reopened pop-up";
  EXPECT_EQ(p.rt->anchoredPosition.x, 0.0f);
  ExpectColor(p.image->color, WindowAnimeManager::kShownTint);

  p.anime->HideWindowAnime();
  p.Frames(40);
  p.anime->ShowWindowAnime();
  p.Frames(5);  // coming in
  // The opposite case: hiding after 5 frames has to win over the slide-in, which would otherwise
  // bring the window back to 0.
  p.anime->HideWindowAnime();
  p.Frames(40);
  EXPECT_EQ(p.rt->anchoredPosition.x, 720.0f);
  EXPECT_FALSE(p.backdrop->activeSelf());
}

TEST(WindowAnimeManager, WithoutAWindowOnlyTheBackdropFades) {
  Popup p;
  // Cleared after creation, so the manager has to look at the field when it is called. `rt` still
  // points at the window's transform, and its x of 333 shows that nothing moved it.
  p.anime->WindowUI = nullptr;
  p.anime->ShowWindowAnime();
  p.Frames(21);
  EXPECT_EQ(p.rt->anchoredPosition.x, 333.0f);
  ExpectColor(p.image->color, WindowAnimeManager::kShownTint);
}

TEST(CanvasFit, FollowsTheHeightOnlyOnScreensRelativelyWiderThanTheReference) {
  struct Case {
    engine::Vec2 screen;
    float match;
  };
  // The reference is 720 / 1280 = 0.5625 wide for its height. 1536 / 2048 = 0.75 is wider and
  // gives 1; 1080 / 2340, about 0.46, is narrower and gives 0; an equal ratio, as in the first two
  // rows, also gives 0.
  const Case cases[] = {{{720, 1280}, 0.0f},
                        {{1080, 1920}, 0.0f},
                        {{1536, 2048}, 1.0f},
                        {{1080, 2340}, 0.0f},
                        {{1280, 720}, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
    engine::Log log;
    engine::MemoryStore store;
    engine::World world(log, store);
    world.SetScreenSize(c.screen);
    engine::Node& n = world.CreateNode("Canvas");
    auto& canvas = n.AddComponent<engine::Canvas>();
    canvas.referenceResolution = {720.0f, 1280.0f};
    // Neither of the expected values, so a fit that wrote nothing would fail in every row.
    canvas.matchWidthOrHeight = 0.5f;
    n.AddComponent<CanvasFit>();
    world.StartPending();
    EXPECT_EQ(canvas.matchWidthOrHeight, c.match);
  }
}

}  // namespace
}  // namespace Vessik::Duovex
