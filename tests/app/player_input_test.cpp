// The keys and the gamepad as a player uses them on a whole session: Enter starts from the menu, the
// confirming keys always shoot on the play screen whatever had the focus, a pop-up takes the focus on its
// first control and gives it back to the board when it closes, and the focus ring shows only while the keys
// are in use.
#include "app/player_input.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/node.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_operations.hpp"
#include "game/game_manager.hpp"
#include "scene/game_session.hpp"
#include "support/temp_dir.hpp"
#include "ui/main_ui_controller.hpp"

namespace Vessik::Duovex {
namespace {

engine::Button* FocusedIn(engine::Node& n) {
  if (auto* b = n.GetComponent<engine::Button>(); b != nullptr && b->focused) return b;
  for (std::size_t i = 0; i < n.childCount(); ++i)
    if (engine::Button* b = FocusedIn(*n.GetChild(i))) return b;
  return nullptr;
}

class Keys : public ::testing::Test {
 protected:
  void SetUp() override {
    SessionOptions options;
    options.assetsDir = DUOVEX_ASSETS_DIR;
    options.dataDir = temp.path();
    options.screenSize = {540.0f, 960.0f};
    std::string error;
    session = GameSession::Create(options, log, error);
    ASSERT_NE(session, nullptr) << error;
    input = std::make_unique<PlayerInput>(*session);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      session->Frame(1.0f / 60.0f);
      input->AfterFrame();
    }
  }
  engine::Vec2 Middle() { return session->world().screenSize() * 0.5f; }
  // The path of the focused control, "" for none.
  std::string Focused() {
    const engine::Button* b = FocusedIn(session->world().root());
    return b != nullptr ? b->node().name() : "";
  }
  bool Shown(const std::string& path) {
    engine::Node* n = session->world().root().Find("Canvas/" + path);
    return n != nullptr && n->activeInHierarchy();
  }
  GameManager& game() { return session->game(); }

  support::TempDir temp;
  engine::Log log;
  std::unique_ptr<GameSession> session;
  std::unique_ptr<PlayerInput> input;
};

TEST_F(Keys, EnterStartsFromTheMenuAndOnThePlayScreenEveryConfirmingKeyShoots) {
  Frames(80);  // the menu's entrance
  EXPECT_EQ(Focused(), "BtnStart") << "the menu's first focus is its play control";
  input->Confirm(Middle());
  Frames(45);
  ASSERT_EQ(session->screen(), "playing");
  EXPECT_EQ(Focused(), "") << "the play screen keeps no focus";
  // The arrows take no control of the play screen: the keys stay the board's.
  for (const engine::Vec2 d :
       {engine::Vec2{0, 1}, engine::Vec2{1, 0}, engine::Vec2{-1, 0}, engine::Vec2{0, -1}})
    input->Navigate(d);
  EXPECT_EQ(Focused(), "");
  const int queued = game().topNums;
  input->Confirm(Middle());
  Frames(2);
  EXPECT_EQ(game().topNums, queued - 1) << "a shot";
}

TEST_F(Keys, APopupTakesTheFocusOnItsFirstControlAndGivesItBackToTheBoardWhenItCloses) {
  session->StartPlay();
  Frames(2);
  input->Back();  // the settings panel
  Frames(1);
  ASSERT_TRUE(Shown("SettingUI"));
  const engine::Button* first = FocusedIn(session->world().root());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->node().name(), "BtnClose") << "its first control, in the window's corner";
  EXPECT_TRUE(first->focusRing) << "opened by a key: the ring shows";
  input->Confirm(Middle());
  Frames(1);
  EXPECT_FALSE(Shown("SettingUI"));
  EXPECT_EQ(Focused(), "");
  EXPECT_EQ(game().topNums, 1) << "the key pressed the close control and sent no pair";

  // Once the missions window has been open and closed with Escape, Space shoots again.
  session->world().uiOperations().Invoke("GameUIManager.ShowMissionUI");
  Frames(30);
  EXPECT_NE(Focused(), "") << "the missions window focuses its first control";
  input->Back();
  Frames(30);
  EXPECT_FALSE(Shown("MissionUI"));
  EXPECT_EQ(Focused(), "");
  const int queued = game().topNums;
  for (int i = 0; i < 2; ++i) {
    input->Confirm(Middle());
    Frames(1);
    EXPECT_FALSE(Shown("MissionUI")) << "a Space never reopens it";
  }
  EXPECT_EQ(game().topNums, queued - 1);
}

TEST_F(Keys, ThePromptThatComesByItselfFocusesLaterNotTheStore) {
  session->StartPlay();
  Frames(2);
  session->world().uiOperations().Invoke("RateUsManger.RateUIShow");
  Frames(30);
  EXPECT_EQ(Focused(), "BtnLater");
}

}  // namespace
}  // namespace Vessik::Duovex
