// The overlay's skip button, decided each time a board is built: shown from the fifth loss in a row while a
// rewarded video is ready, left as it was when none is, hidden below five.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/log.hpp"
#include "game/game_manager.hpp"
#include "game/missions/game_ui_manager.hpp"
#include "scene/game_session.hpp"
#include "services/rad.hpp"

namespace Vessik::Duovex {
namespace {

namespace fs = std::filesystem;

class SkipButton : public ::testing::Test {
 protected:
  void SetUp() override {
    options.assetsDir = DUOVEX_ASSETS_DIR;
    options.dataDir = fs::temp_directory_path() / ("duovex_lockbtn_" + std::to_string(::getpid()));
    fs::remove_all(options.dataDir);
    std::string error;
    session = GameSession::Create(options, log, error);
    ASSERT_NE(session, nullptr) << error;
    for (int i = 0; i < 40; ++i) session->world().Frame(1.0f / 60.0f);  // the videos load
    ASSERT_TRUE(Plus::RAD::RADs->HasLoadedVideo());
    button = GameUIManager::Instance->LockBtn;
    ASSERT_NE(button, nullptr);
  }
  void TearDown() override {
    session.reset();
    fs::remove_all(options.dataDir);
  }
  // Builds the next board after `failures` losses in a row.
  void BuildAfter(int failures) {
    GameManager& g = session->game();
    g.failCount = failures;
    g.CleanDots();
    g.CreateGame();
  }

  SessionOptions options;
  engine::Log log;
  std::unique_ptr<GameSession> session;
  engine::Node* button = nullptr;
};

TEST_F(SkipButton, ShowsFromTheFifthLossWhileAVideoIsReady) {
  BuildAfter(4);
  EXPECT_FALSE(button->activeSelf());
  BuildAfter(5);
  EXPECT_TRUE(button->activeSelf());
  BuildAfter(0);  // a cleared level
  EXPECT_FALSE(button->activeSelf());
}

TEST_F(SkipButton, WithoutAVideoItKeepsTheStateItHad) {
  const auto video = Plus::RAD::RADs->AdToShow;
  Plus::RAD::RADs->AdToShow = nullptr;
  BuildAfter(5);
  EXPECT_FALSE(button->activeSelf()) << "hidden before, hidden still";
  Plus::RAD::RADs->AdToShow = video;
  BuildAfter(5);
  ASSERT_TRUE(button->activeSelf());
  Plus::RAD::RADs->AdToShow = nullptr;
  BuildAfter(6);
  EXPECT_TRUE(button->activeSelf()) << "a sixth loss with no video leaves the button up";
}

TEST_F(SkipButton, PressingItOpensTheSkipWindow) {
  session->StartPlay();
  BuildAfter(5);
  EXPECT_EQ(session->Press("GameUI/LockBtn"), "");
  EXPECT_TRUE(session->services().unlockUI->Find("Backdrop")->activeSelf());
}

}  // namespace
}  // namespace Vessik::Duovex
