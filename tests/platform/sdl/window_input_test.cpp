// The window's input as the game sees it: SDL events in, presses, releases and lifecycle changes out, routed
// to the start button and the board as the window does. Runs on SDL's dummy video driver.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/node.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_navigation.hpp"
#include "game/game_manager.hpp"
#include "platform/sdl/sdl_init.hpp"
#include "platform/sdl/window.hpp"
#include "support/render_fixture.hpp"

namespace platform {
namespace {

using platform::WindowEvent;

class WindowInputTest : public testing::Test {
 protected:
  void SetUp() override {
    // The dummy driver: windows and events without a display, and no GL libraries loaded behind our back.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    video = std::make_unique<platform::SdlSubsystem>(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    ASSERT_TRUE(video->ok()) << video->error();
    std::string error;
    window = platform::Window::Create("test", error);
    ASSERT_NE(window, nullptr) << error;
    session = support::MakeSession(log, dir.path(), platform::OutputSize(window->renderer()));
    window->Poll();  // the window's own start-up events
  }
  void TearDown() override {
    session.reset();
    window.reset();
    video.reset();
  }

  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void PushMouse(Uint32 type, engine::Vec2 at, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    Push(e);
  }
  void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    Push(e);
  }
  void PushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    Push(e);
  }
  // One turn of the window's loop: events, the frame, then the clicks.
  std::vector<WindowEvent> Frame() {
    std::vector<WindowEvent> events = window->Poll();
    engine::World& world = session->world();
    for (const WindowEvent& e : events) {
      if (e.kind == WindowEvent::Kind::Press) session->pointer().Press(world, e.position);
      if (e.kind == WindowEvent::Kind::Release) session->pointer().Release(world, e.position);
      if (e.kind == WindowEvent::Kind::Background) session->Background();
      if (e.kind == WindowEvent::Kind::Foreground) session->Foreground();
    }
    session->Frame(1.0f / 60.0f);
    return events;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  engine::Vec2 StartButtonCentre() {
    const auto* rt = session->world().Find("BtnStart")->GetComponent<engine::RectTransform>();
    const auto at = engine::PlaceOnScreen(*rt, session->world().screenSize());
    return {at->rect.x + at->rect.w * 0.5f, at->rect.y + at->rect.h * 0.5f};
  }
  Vessik::Duovex::GameManager& game() { return session->game(); }

  engine::Log log;
  support::TempDir dir;
  std::unique_ptr<platform::SdlSubsystem> video;
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<Vessik::Duovex::GameSession> session;
};

// The menu's entrance is over after 1.3 s.
constexpr int kEntranceFrames = 80;
// Its exit, once the play control is clicked, takes 0.69 s.
constexpr int kExitFrames = 45;

TEST_F(WindowInputTest, AClickOnThePlayControlStartsPlayWithoutShooting) {
  Frames(kEntranceFrames);
  const int queued = game().topNums;
  // Press and release in one batch, as a quick click arrives.
  PushMouse(SDL_MOUSEBUTTONDOWN, StartButtonCentre());
  PushMouse(SDL_MOUSEBUTTONUP, StartButtonCentre());
  Frame();
  EXPECT_TRUE(game().isGameOver) << "play starts when the menu has left";
  Frames(kExitFrames);
  EXPECT_TRUE(game().isGaming);
  EXPECT_FALSE(game().isGameOver);
  EXPECT_EQ(session->world().Find("BtnStart"), nullptr) << "the menu is hidden";
  Frames(30);
  EXPECT_EQ(game().topNums, queued) << "the press that started play must not also shoot";
}

TEST_F(WindowInputTest, AReleaseAwayFromTheButtonClicksNothing) {
  Frames(kEntranceFrames);
  const engine::Vec2 centre = StartButtonCentre();
  PushMouse(SDL_MOUSEBUTTONDOWN, centre);
  Frame();
  PushMouse(SDL_MOUSEBUTTONUP, {centre.x, 5.0f});
  Frames(kExitFrames);
  EXPECT_TRUE(game().isGameOver) << "play did not start";
  EXPECT_NE(session->world().Find("BtnStart"), nullptr) << "the menu stays";
}

TEST_F(WindowInputTest, SpaceEnterMouseAndTouchEachTapOnce) {
  session->StartPlay();
  Frames(2);
  struct Tap {
    const char* name;
    std::function<void()> push;
  };
  // A point of the board, where the touch lands too: no control is there.
  const engine::Vec2 below{0.1f * session->world().screenSize().x, 0.9f * session->world().screenSize().y};
  const std::vector<Tap> taps{
      {"space",
       [&] {
         PushKey(SDL_KEYDOWN, SDLK_SPACE);
         PushKey(SDL_KEYUP, SDLK_SPACE);
       }},
      {"enter",
       [&] {
         PushKey(SDL_KEYDOWN, SDLK_RETURN);
         PushKey(SDL_KEYUP, SDLK_RETURN);
       }},
      {"mouse",
       [&] {
         PushMouse(SDL_MOUSEBUTTONDOWN, below);
         PushMouse(SDL_MOUSEBUTTONUP, below);
       }},
      {"touch, with SDL's mouse copy of it",
       [&] {
         SDL_Event f{};
         f.type = SDL_FINGERDOWN;
         f.tfinger.fingerId = 7;
         f.tfinger.x = 0.1f;
         f.tfinger.y = 0.9f;
         Push(f);
         PushMouse(SDL_MOUSEBUTTONDOWN, below, SDL_TOUCH_MOUSEID);
         f.type = SDL_FINGERUP;
         Push(f);
         PushMouse(SDL_MOUSEBUTTONUP, below, SDL_TOUCH_MOUSEID);
       }},
  };
  // Level 1 holds two dots per queue: two taps clear it; wait out each flight and the next board.
  for (const Tap& tap : taps) {
    SCOPED_TRACE(tap.name);
    const int before = game().topNums;
    tap.push();
    const auto events = Frame();
    int presses = 0;
    for (const WindowEvent& e : events) presses += e.kind == WindowEvent::Kind::Press ? 1 : 0;
    EXPECT_EQ(presses, 1);
    Frames(2);
    if (before > 0) {
      EXPECT_EQ(game().topNums, before - 1) << "one shot";
    }
    Frames(60);
  }
}

TEST_F(WindowInputTest, MinimisingOrLosingFocusSendsTheGameToTheBackground) {
  struct Step {
    Uint8 event;
    bool background;
  };
  const Step steps[] = {{SDL_WINDOWEVENT_MINIMIZED, true},  {SDL_WINDOWEVENT_RESTORED, false},
                        {SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_MINIMIZED, true},
                        {SDL_WINDOWEVENT_RESTORED, true},   {SDL_WINDOWEVENT_FOCUS_GAINED, false}};
  for (const Step& s : steps) {
    PushWindow(s.event);
    Frame();
    EXPECT_EQ(session->world().time().timeScale, s.background ? 0.0f : 1.0f) << int{s.event};
  }
  EXPECT_FALSE(window->minimised());
}

TEST_F(WindowInputTest, EscapeGoesBackAndArrowsMoveTheFocus) {
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  PushKey(SDL_KEYDOWN, SDLK_LEFT);
  PushKey(SDL_KEYDOWN, SDLK_DOWN);
  const std::vector<WindowEvent> events = window->Poll();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, WindowEvent::Kind::Back);
  EXPECT_EQ(events[1].kind, WindowEvent::Kind::Navigate);
  EXPECT_EQ(events[1].position.x, -1.0f);
  EXPECT_EQ(events[2].position.y, 1.0f);

  // On the board, back opens the settings panel; back again closes it.
  session->StartPlay();
  engine::UiNavigator navigator;
  engine::World& world = session->world();
  EXPECT_TRUE(navigator.Back(world.root(), world.uiOperations()));
  EXPECT_NE(world.Find("SettingUI"), nullptr);
  EXPECT_FALSE(game().isGaming);
  EXPECT_TRUE(navigator.Back(world.root(), world.uiOperations()));
  EXPECT_EQ(world.Find("SettingUI"), nullptr);
  EXPECT_TRUE(game().isGaming);
}

// A window that may have lost what it showed asks for a full frame once; focus and pointer events do not.
TEST_F(WindowInputTest, ContentsAreLostWhenShownUncoveredOrResized) {
  window->TakeContentsLost();  // the start-up's own
  const struct {
    Uint8 event;
    bool lost;
  } cases[] = {{SDL_WINDOWEVENT_EXPOSED, true},     {SDL_WINDOWEVENT_SHOWN, true},
               {SDL_WINDOWEVENT_RESTORED, true},    {SDL_WINDOWEVENT_SIZE_CHANGED, true},
               {SDL_WINDOWEVENT_FOCUS_LOST, false}, {SDL_WINDOWEVENT_ENTER, false}};
  for (const auto& c : cases) {
    PushWindow(c.event);
    window->Poll();
    EXPECT_EQ(window->TakeContentsLost(), c.lost) << int{c.event};
    EXPECT_FALSE(window->TakeContentsLost()) << "asked once: " << int{c.event};
  }
}

}  // namespace
}  // namespace platform
