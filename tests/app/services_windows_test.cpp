// The services' windows in a whole session, driven by their controls as a player would: the rate window
// from the settings panel and the menu, the share panel from the invite and share controls, and the
// reminders switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/node.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_navigation.hpp"
#include "game/game_manager.hpp"
#include "game/progress_keys.hpp"
#include "platform/desktop/panel_share_sheet.hpp"
#include "platform/local/house_ads.hpp"
#include "scene/game_session.hpp"
#include "services/notification.hpp"
#include "services/rate_us_manger.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

namespace fs = std::filesystem;

class ServicesWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    SessionOptions options;
    options.assetsDir = DUOVEX_ASSETS_DIR;
    options.dataDir = temp.path();
    std::string error;
    session = GameSession::Create(options, log, error);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
    // session without checking it.
    ASSERT_NE(session, nullptr) << error;
  }
  void Frames(int n) {
    // Each frame advances by the fixed step, so a wait lasts the same game time however slow the
    // machine is.
    for (int i = 0; i < n; ++i) session->world().Frame(session->world().time().fixedDeltaTime);
  }
  bool Shown(const char* path) {
    engine::Node* n = session->world().Find(path);
    // A node that does not exist and one that is switched off, itself or through a parent, both
    // count as not shown.
    return n != nullptr && n->activeInHierarchy();
  }
  // Press returns an empty string on success and otherwise a message. The assertion leaves only
  // this helper, so the calling test goes on after a failure.
  void Press(const std::string& name) { ASSERT_EQ(session->Press(name), "") << name; }

  support::TempDir temp;
  engine::Log log;
  // Declared last and so destroyed first, while the log and the folder it was given still exist.
  std::unique_ptr<GameSession> session;
};

TEST_F(ServicesWindows, TheSettingsPanelsRateEntryOpensTheWindowWithoutTheNeverButton) {
  ASSERT_TRUE(session->PressPlay());
  Frames(60);
  Press("GameUI/BtnSetting");
  Frames(30);
  Press("SettingUI/BtnRate");
  Frames(30);
  EXPECT_TRUE(Shown("Canvas/RateUI/Backdrop/Window/BtnNow"));
  EXPECT_FALSE(Shown("Canvas/RateUI/Backdrop/Window/BtnNever"));
  EXPECT_FALSE(session->game().isGaming);
  // Opening the window from the settings must not write the stored prompt state.
  EXPECT_FALSE(session->store().HasKey(Duovex::keys::kShowRate));
  Press("RateUI/BtnLater");
  Frames(30);
  EXPECT_FALSE(Shown("Canvas/RateUI/Backdrop"));
  EXPECT_TRUE(session->game().isGaming);
}

TEST_F(ServicesWindows, RateNowOpensTheStorePageClosesTheWindowAndStopsThePrompts) {
  // The capture must exist before the press, as the opened link is checked through its log line.
  engine::LogCapture capture(log);
  Frames(90);  // the menu's entrance
  Press("MainUI/BtnRate");
  Frames(30);
  ASSERT_TRUE(Shown("Canvas/RateUI/Backdrop/Window"));
  Press("RateUI/BtnNow");
  Frames(30);
  EXPECT_TRUE(capture.Contains("open link market://details?id=com.brelt.duovex"));
  EXPECT_EQ(session->store().GetInt(Duovex::keys::kAutoShowRate, 0), 1);
  EXPECT_FALSE(Shown("Canvas/RateUI/Backdrop"));
}

TEST_F(ServicesWindows, TheInviteControlOpensTheSharePanelWithTheText) {
  Frames(90);
  Press("MainUI/BtnInvite");
  Frames(30);
  ASSERT_TRUE(Shown("Canvas/ShareUI/Backdrop/Window"));
  EXPECT_TRUE(Shown("Canvas/ShareUI/Backdrop/Window/Actions/BtnCopy"));
  EXPECT_TRUE(Shown("Canvas/ShareUI/Backdrop/Window/Actions/BtnEmail"));
  EXPECT_NE(session->Press("ShareUI/BtnSave"), "") << "no picture to save";
  EXPECT_TRUE(Shown("Canvas/ShareUI/Backdrop/Window/Actions/BtnSave/Reason")) << "and it says so";
  EXPECT_TRUE(Shown("Canvas/ShareUI/Backdrop/Window/Picture")) << "the game's art instead of a gap";
  auto* preview =
      session->world().Find("Canvas/ShareUI/Backdrop/Window/Preview")->GetComponent<engine::Label>();
  EXPECT_TRUE(preview->text.starts_with(session->localization().GetText("ShareMsg") + "  Google Play  "));
  Press("ShareUI/BtnClose");
  Frames(30);
  EXPECT_FALSE(Shown("Canvas/ShareUI/Backdrop"));
  EXPECT_TRUE(session->serviceBackends().sharePanel->text().empty());
}

TEST_F(ServicesWindows, TheSettingsShareControlSavesThePictureInsideTheDataFolderHeadless) {
  ASSERT_TRUE(session->PressPlay());
  Frames(60);
  Press("GameUI/BtnSetting");
  Frames(30);
  Press("SettingUI/BtnShare");
  Frames(30);
  ASSERT_TRUE(Shown("Canvas/ShareUI/Backdrop/Window/Actions/BtnSave"));
  EXPECT_TRUE(Shown("Canvas/ShareUI/Backdrop/Window/Picture"));
  EXPECT_FALSE(Shown("Canvas/ShareUI/Backdrop/Window/Actions/BtnSave/Reason"));
  EXPECT_FALSE(Shown("Canvas/SettingUI/Backdrop")) << "the share panel replaces the settings panel";
  Press("ShareUI/BtnSave");
  EXPECT_TRUE(fs::exists(temp.path() / "pictures/Duovex.png"));
}

TEST_F(ServicesWindows, TheRemindersSwitchIsKeptAndStopsSending) {
  ASSERT_TRUE(session->PressPlay());
  Frames(60);
  Press("GameUI/BtnSetting");
  Frames(30);
  Press("SettingUI/BtnReminders");
  // The fallback is the opposite of the expected value, here and below, so a missing key fails the
  // check instead of passing as the default.
  EXPECT_EQ(session->store().GetInt(Plus::kRemindersKey, 1), 0);
  Press("SettingUI/BtnReminders");
  EXPECT_EQ(session->store().GetInt(Plus::kRemindersKey, 0), 1);
}

TEST_F(ServicesWindows, TheBackActionOverAnInterstitialClosesItOnceItMayAndOpensNothingUnderIt) {
  session->store().SetInt(Duovex::keys::kLevelPlayed, 11);  // interstitials come after level 10
  ASSERT_TRUE(session->PressPlay());
  Frames(60);
  // Replays the board until an interstitial shows, at most 12 times, so a session that never shows
  // one ends in a failed assertion and not in an endless loop.
  for (int i = 0; i < 12 && session->ads().showing() != platform::HouseAdFormat::Interstitial; ++i) {
    Press("GameUI/BtnSetting");
    Press("SettingUI/BtnReplay");
    Frames(60);
  }
  ASSERT_EQ(session->ads().showing(), platform::HouseAdFormat::Interstitial);
  engine::UiNavigator navigator;
  const auto back = [&] { return navigator.Back(session->world().root(), session->world().uiOperations()); };
  // If the ad can be closed at once there is no wait to test. Otherwise Back must report the
  // action as handled, which keeps it from the screen below, and leave the ad up.
  if (!session->ads().CanClose()) {
    EXPECT_TRUE(back());
    EXPECT_EQ(session->ads().showing(), platform::HouseAdFormat::Interstitial) << "its wait is not over";
  }
  EXPECT_FALSE(Shown("Canvas/SettingUI")) << "the settings panel opened under the ad";
  // Runs only as many frames as the wait needs, with 600 as the limit.
  for (int i = 0; i < 600 && !session->ads().CanClose(); ++i) Frames(1);
  EXPECT_TRUE(back());
  EXPECT_EQ(session->ads().showing(), platform::HouseAdFormat::None);
  EXPECT_FALSE(Shown("Canvas/SettingUI"));
}

TEST_F(ServicesWindows, EveryPictureOfTheScreensAndTheAdsIsAFileOfTheGame) {
  Frames(2);  // the ads have filled their windows
  std::vector<const engine::Node*> todo{&session->world().root()};
  int pictures = 0;
  while (!todo.empty()) {
    const engine::Node* n = todo.back();
    todo.pop_back();
    // Children are added whether or not the node is active, so pictures of closed windows are
    // checked too.
    for (std::size_t i = 0; i < n->childCount(); ++i) todo.push_back(n->GetChild(i));
    const auto* image = n->GetComponent<engine::Image>();
    // An image without a picture names no file to look for.
    if (image == nullptr || image->picture.empty()) continue;
    ++pictures;
    EXPECT_TRUE(fs::is_regular_file(fs::path(DUOVEX_ASSETS_DIR) / image->picture))
        << n->name() << " shows " << image->picture << ", which the game does not have";
  }
  // Guards against a walk that finds next to nothing and so passes without checking much.
  EXPECT_GT(pictures, 10);
}

// Where the banner is taller than a phone's (a tablet, a landscape screen), a pop-up centred on the whole
// screen would put its bottom controls under it.
TEST(PopUpsOverTheBanner, EveryShownControlOfEveryPopUpLiesOnScreenAndClearOfTheBanner) {
  struct PopUp {
    const char* open;
    const char* root;
    const char* close;
  };
  const PopUp menuPopUps[] = {{"MainUI/BtnLanguage", "Canvas/TransUI", "TransUI/BtnClose"},
                              {"MainUI/BtnRate", "Canvas/RateUI", "RateUI/BtnLater"},
                              {"MainUI/BtnInvite", "Canvas/ShareUI", "ShareUI/BtnClose"}};
  const PopUp boardPopUps[] = {{"GameUI/BtnSetting", "Canvas/SettingUI", "SettingUI/BtnHome"},
                               {"BtnMission", "Canvas/MissionUI", "MissionUI/BtnClose"}};
  for (const engine::Vec2 size :
       {engine::Vec2{768, 1024}, engine::Vec2{1280, 720}, engine::Vec2{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    support::TempDir temp;
    engine::Log log;
    SessionOptions options;
    options.assetsDir = DUOVEX_ASSETS_DIR;
    options.dataDir = temp.path();
    options.screenSize = size;
    std::string error;
    auto session = GameSession::Create(options, log, error);
    ASSERT_NE(session, nullptr) << error;
    engine::World& world = session->world();
    const auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) world.Frame(world.time().fixedDeltaTime);
    };
    const auto placed = [&](const engine::Node& n) {
      return engine::PlaceOnScreen(*n.GetComponent<engine::RectTransform>(), size).value().Visible();
    };
    const auto expectClear = [&](const PopUp& p) {
      SCOPED_TRACE(p.root);
      ASSERT_EQ(session->Press(p.open), "");
      frames(30);
      const engine::Node* banner = world.Find("Canvas/AdBanner");
      ASSERT_TRUE(banner != nullptr && banner->activeInHierarchy());
      const float bannerTop = placed(*banner).y;
      std::vector<const engine::Node*> todo{world.Find(p.root)};
      int controls = 0;
      while (!todo.empty()) {
        const engine::Node* n = todo.back();
        todo.pop_back();
        if (n == nullptr || !n->activeInHierarchy()) continue;
        for (std::size_t i = 0; i < n->childCount(); ++i) todo.push_back(n->GetChild(i));
        if (n->GetComponent<engine::Button>() == nullptr) continue;
        ++controls;
        const engine::Rect r = placed(*n);
        if (r.w <= 0.0f || r.h <= 0.0f) continue;  // a row scrolled out of its list's view
        EXPECT_GE(r.y, -0.5f) << n->name() << " is cut by the top edge";
        EXPECT_LE(r.y + r.h, bannerTop + 0.5f) << n->name() << " is under the banner";
      }
      EXPECT_GT(controls, 0);
      ASSERT_EQ(session->Press(p.close), "");
      frames(30);
    };
    frames(90);
    for (const PopUp& p : menuPopUps) expectClear(p);
    ASSERT_TRUE(session->PressPlay());
    frames(60);
    for (const PopUp& p : boardPopUps) expectClear(p);
  }
}

}  // namespace
}  // namespace Vessik::Duovex
