// A whole session with the desktop's house ads: interstitials from level 11 on, covering and pausing the
// game until their close control works; a rewarded video watched from the skip window skips the level, one
// closed early skips nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/ui.hpp"
#include "game/game_manager.hpp"
#include "game/missions/game_ui_manager.hpp"
#include "platform/local/house_ads.hpp"
#include "scene/game_session.hpp"
#include "services/app_button.hpp"
#include "services/iad.hpp"
#include "services/rad.hpp"
#include "services/random_apps_manager.hpp"
#include "services/unlock_manager.hpp"
#include "support/temp_dir.hpp"
#include "ui/link_manager.hpp"

namespace Vessik::Duovex {
namespace {

namespace fs = std::filesystem;

class SkipSession : public ::testing::Test {
 protected:
  void SetUp() override {
    options.assetsDir = DUOVEX_ASSETS_DIR;
    options.dataDir = temp.path();
  }
  void TearDown() override { session.reset(); }
  support::TempDir temp;
  // A session whose board is level `levelPlayed`, in play, with its ads loaded.
  void Open(int levelPlayed) {
    std::string error;
    {
      auto first = GameSession::Create(options, log, error);
      ASSERT_NE(first, nullptr) << error;
      first->store().SetInt("LEVEL_PLAYED", levelPlayed);
      first->Quit();
    }
    session = GameSession::Create(options, log, error);
    ASSERT_NE(session, nullptr) << error;
    session->game().hooks.addMissionNum = [this](int mission) { missions.push_back(mission); };
    session->StartPlay();
    Run(0.6);
  }
  // Builds the next board after `failures` losses in a row.
  void BuildAfter(int failures) {
    GameManager& g = session->game();
    g.failCount = failures;
    g.CleanDots();
    g.CreateGame();
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) session->world().Frame(1.0f / 60.0f);
  }

  SessionOptions options;
  engine::Log log;
  // Declared after log, which it is built from, and before session, so it is still listening while
  // the session is torn down.
  engine::LogCapture capture{log};
  std::unique_ptr<GameSession> session;
  std::vector<int> missions;
};

// The skip button is decided each time a board is built: shown from the fifth loss in a row while a
// rewarded video is ready, left as it was when none is, hidden below five.
TEST_F(SkipSession, TheSkipButtonShowsFromTheFifthLossWhileAVideoIsReady) {
  Open(7);
  engine::Node* button = GameUIManager::Instance->LockBtn;
  ASSERT_NE(button, nullptr);
  BuildAfter(4);
  EXPECT_FALSE(button->activeSelf());
  BuildAfter(5);
  EXPECT_TRUE(button->activeSelf());
  // Press answers with an empty string when the press went through, and with some text when it did
  // not.
  EXPECT_EQ(session->Press("GameUI/LockBtn"), "");
  EXPECT_TRUE(session->adsScene().unlockUI->Find("Backdrop")->activeSelf()) << "the skip window opens";
  BuildAfter(0);  // a cleared level
  EXPECT_FALSE(button->activeSelf());
}

TEST_F(SkipSession, WithoutAVideoTheSkipButtonKeepsTheStateItHad) {
  Open(7);
  engine::Node* button = GameUIManager::Instance->LockBtn;
  // The loaded ad is kept aside to be put back below; a null AdToShow stands for no video being
  // ready.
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

TEST_F(SkipSession, AVideoWatchedToItsEndSkipsTheLevel) {
  Open(7);
  ASSERT_TRUE(Plus::RAD::RADs->HasLoadedVideo());
  UnlockManager::Instance->UIShow();
  // The ad is on show as soon as this returns; no frame has to run first.
  UnlockManager::Instance->WatchRewardVedio();
  EXPECT_EQ(session->ads().showing(), platform::HouseAdFormat::Rewarded);
  Run(1.0);
  EXPECT_EQ(session->world().time().timeScale, 0.0f) << "the game stands still under the video";
  EXPECT_FALSE(session->game().isGaming);
  // The video reaches its end although timeScale is 0, so its clock cannot be the scaled game
  // time.
  Run(15.0);
  // The two log lines read "level won 7" and "level started 8".
  EXPECT_TRUE(capture.Contains("关卡胜利7"));
  EXPECT_TRUE(capture.Contains("关卡开始8"));
  EXPECT_EQ(session->store().GetInt("LEVEL_PLAYED", 0), 8);
  EXPECT_EQ(session->store().GetInt("Adstimes", 0), 1);
  EXPECT_EQ(session->game().failCount, 0);
  EXPECT_FALSE(session->adsScene().unlockUI->activeSelf());
  EXPECT_TRUE(session->game().isGaming);
  EXPECT_EQ(session->world().time().timeScale, 1.0f);
  EXPECT_EQ(missions, (std::vector<int>{5, 3})) << "one skip, then one level passed";
  EXPECT_NE(
      std::find(capture.lines().begin(), capture.lines().end(), "house ad closed: rewarded (reward earned)"),
      capture.lines().end());
}

TEST_F(SkipSession, AVideoClosedEarlySkipsNothing) {
  Open(7);
  UnlockManager::Instance->UIShow();
  UnlockManager::Instance->WatchRewardVedio();
  // Five seconds is late enough for the close control to work and too early for the reward.
  Run(5.0);
  EXPECT_EQ(session->Press("AdRewarded/BtnClose"), "");
  // As long as the 1 + 15 s in which the full video pays out, so a reward granted late would still
  // be noticed.
  Run(16.0);
  EXPECT_FALSE(capture.Contains("关卡胜利7"));
  EXPECT_EQ(session->store().GetInt("LEVEL_PLAYED", 0), 7);
  // Asks for the key itself, since a stored 0 would already mean that something was written.
  EXPECT_FALSE(session->store().HasKey("Adstimes"));
  EXPECT_TRUE(session->adsScene().unlockUI->activeSelf()) << "the window stays open";
  EXPECT_TRUE(session->game().isGaming);
  EXPECT_TRUE(capture.Contains("HandleRewardedAdClosed event received"));
}

TEST_F(SkipSession, InterstitialsAreOfferedFromLevelElevenOn) {
  Open(10);
  session->game().ShowAds();
  EXPECT_EQ(Plus::IAD::IADs->blockNum, 0) << "not entered at level 10";
  // Open creates its seeding session while the old one would still be held, so the old one is
  // dropped first to free the data directory.
  session.reset();
  Open(11);
  session->game().ShowAds();
  EXPECT_EQ(Plus::IAD::IADs->blockNum, 1);
}

TEST_F(SkipSession, AnInterstitialPausesTheGameAndClosesAfterTwoSeconds) {
  Open(40);
  ASSERT_TRUE(Plus::IAD::IADs->AdToShow && Plus::IAD::IADs->AdToShow->IsLoaded());
  // Shown straight from the ad, without going through ShowAds and its level condition.
  Plus::IAD::IADs->AdToShow->Show();
  Run(1.0);
  engine::World& world = session->world();
  EXPECT_EQ(world.time().timeScale, 0.0f);
  EXPECT_FALSE(session->game().isGaming);
  ASSERT_NE(world.Find("AdInterstitial"), nullptr);
  EXPECT_NE(session->Press("AdInterstitial/BtnClose"), "") << "the close control waits two seconds";
  // Brings the total to 2.1 s, just past the two-second wait.
  Run(1.1);
  EXPECT_EQ(session->Press("AdInterstitial/BtnClose"), "");
  Run(0.1);
  EXPECT_EQ(world.Find("AdInterstitial"), nullptr);
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_TRUE(session->game().isGaming);
  EXPECT_TRUE(capture.Contains("house ad closed: interstitial"));
}

TEST_F(SkipSession, AGameOfTheStripOpensTheLinkNoticeWithItsIconAndLink) {
  Open(31);
  Plus::RandomAppsManager& apps = *Plus::RandomAppsManager::Instance;
  ASSERT_EQ(apps.uiList.size(), 4u);
  // Every restart throws the dice.
  session->game().DOGameOver();
  Run(1.0);
  const auto& lines = capture.lines();
  // rfind with position 0 can match only at the start, so this counts lines that begin with
  // "num:". Exactly one means one throw for the one restart.
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("num:", 0) == 0; }),
      1);
  apps.RandomAppsShow();
  Run(0.1);  // the shown button starts and takes the notice
  Plus::AppButton* shown = nullptr;
  for (Plus::AppButton* b : apps.uiList) {
    if (b->node().activeSelf()) shown = b;
  }
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->img->picture.rfind("images/apps/", 0), 0u);
  shown->btn->Click();
  EXPECT_EQ(LinkManager::instance->Address, shown->info().aaddres);
  EXPECT_EQ(LinkManager::instance->iconimg->picture, shown->img->picture);
  EXPECT_TRUE(LinkManager::instance->UI->Find("Backdrop")->activeSelf());
}

TEST_F(SkipSession, TheBannerShowsAGameAndOpensItsLinkOnAClick) {
  Open(1);
  const platform::HouseAd* ad = session->ads().banner();
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(session->Press("AdBanner"), "");
  EXPECT_TRUE(capture.Contains("open link " + ad->link));
}

TEST_F(SkipSession, WithNoFillThereIsNoVideoToWatch) {
  // Must come before Open, since the options are read when the session is created.
  options.sceneOverrides = {"adFillRate=0"};
  Open(7);
  // Leaves time for a load to finish, so a missing video is due to the fill rate and not to asking
  // too soon.
  Run(2.0);
  EXPECT_FALSE(Plus::RAD::RADs->HasLoadedVideo());
  UnlockManager::Instance->WatchRewardVedio();
  EXPECT_TRUE(capture.Contains("Reward based video ad is not ready yet"));
  EXPECT_EQ(session->ads().showing(), platform::HouseAdFormat::None);
  EXPECT_EQ(session->ads().banner(), nullptr);
}

}  // namespace
}  // namespace Vessik::Duovex
