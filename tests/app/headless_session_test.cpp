// A whole session on a temporary data folder: the wiring, the play start and the flush when the app quits.
#include "scene/game_session.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/node.hpp"
#include "engine/ui/ui.hpp"
#include "game/game_manager.hpp"
#include "game/progress_keys.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

namespace fs = std::filesystem;

// Each test builds real sessions from one SessionOptions, which SetUp points at the shipped assets
// and at a temporary folder owned by the fixture. Because folder, options and log belong to the
// fixture, they outlive the sessions opened in a test, and a second session opened there reads
// what the first left on disk.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options.assetsDir = DUOVEX_ASSETS_DIR;
    options.dataDir = temp.path();
  }
  support::TempDir temp;
  std::unique_ptr<GameSession> Open() {
    std::string error;
    auto s = GameSession::Create(options, log, error);
    // An ASSERT cannot be used in a function that returns a value, so a failed Create is only
    // recorded here and each caller must check for null before using the session.
    EXPECT_NE(s, nullptr) << error;
    return s;
  }
  SessionOptions options;
  engine::Log log;
};

TEST_F(SessionTest, StartPlayShowsTheOverlayAndOpensTheGate) {
  auto s = Open();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->scene().inGameOverlay->activeSelf());
  EXPECT_TRUE(s->game().isGameOver);
  s->StartPlay();
  EXPECT_TRUE(s->scene().inGameOverlay->activeSelf());
  EXPECT_TRUE(s->game().isGaming);
  EXPECT_FALSE(s->game().isGameOver);
  EXPECT_TRUE(s->game().canShoot);
  EXPECT_EQ(s->Press("NoSuchButton"), "no node is named 'NoSuchButton'");
  s->Background();
  EXPECT_EQ(s->world().time().timeScale, 0.0f);
  s->Foreground();
  EXPECT_EQ(s->world().time().timeScale, 1.0f);
}

TEST_F(SessionTest, QuitFlushesWhatWasNotFlushed) {
  {
    auto s = Open();
    ASSERT_NE(s, nullptr);
    s->game().PassLevel();  // written without a flush
    // Quit has to write the pending progress to disk; the scope then destroys this session before
    // the next one opens the same folder.
    s->Quit();
  }
  auto again = Open();
  ASSERT_NE(again, nullptr);
  // The fallback of 0 makes a lost write show up as a mismatch.
  EXPECT_EQ(again->store().GetInt(keys::kLevelPlayed, 0), 1199);
  EXPECT_EQ(again->game().UsingDataNum, 1199);
}

TEST_F(SessionTest, ABadSceneOverrideIsAnError) {
  options.sceneOverrides = {"nosuch=1"};
  std::string error;
  EXPECT_EQ(GameSession::Create(options, log, error), nullptr);
  EXPECT_NE(error.find("nosuch"), std::string::npos);
}

}  // namespace
}  // namespace Vessik::Duovex
