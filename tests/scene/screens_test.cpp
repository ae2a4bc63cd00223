// The screens around a board: the settings panel's ways out, the language start-up rule and panel, the
// switches, and the menu's play control leading into play.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/pointer_router.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_navigation.hpp"
#include "game/game_manager.hpp"
#include "scene/screens_scene.hpp"
#include "support/board_fixture.hpp"
#include "ui/link_manager.hpp"
#include "ui/main_ui_controller.hpp"
#include "ui/setting_manager.hpp"
#include "ui/setting_toggles.hpp"
#include "ui/sound.hpp"
#include "ui/trans_manager.hpp"

namespace Vessik::Duovex {
namespace {

using support::UniformTable;

// The order of the members matters. The log comes first because the capture and the localization
// are built on it, and the world comes after the store and the localization it uses, so that it is
// destroyed before them.
struct Screens {
  explicit Screens(const std::string& deviceLanguage = "English",
                   const std::function<void(engine::MemoryStore&)>& preset = {})
      : capture(log), localization(log) {
    localization.LoadFile(std::string(DUOVEX_ASSETS_DIR) + "/texts.tsv");
    // Stored values go in before the screens are built, so the start-up code finds them as it
    // would on a later launch.
    if (preset) preset(store);
    world = std::make_unique<engine::World>(log, store);
    world->SetLocalization(&localization);
    world->SetScreenSize({720.0f, 1280.0f});
    // Board and screens are both built between BeginLoad and EndLoad, and StartPending comes after
    // that, so the components start when the whole scene is in place.
    world->BeginLoad();
    board = BuildBoardScene(*world, {}, UniformTable(10, 3, 1, 3, 1), nullptr);
    screens = BuildScreens(*world, board, {DUOVEX_ASSETS_DIR, deviceLanguage});
    // Set after BuildScreens so that this counter is the hook in force. It captures `this`, so the
    // fixture must stay where it was built.
    board.gameManager->hooks.playFailSound = [this] { ++failSounds; };
    world->EndLoad();
    world->StartPending();
  }
  GameManager& g() { return *board.gameManager; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(1.0f / 60.0f);
  }
  // Presses the button directly, without a hit test, so something lying over it would not be
  // noticed. The asserts leave just this helper: a failed lookup is reported, and the calling test
  // carries on.
  void Click(const std::string& path) {
    engine::Node* n = world->Find("Canvas/" + path);
    ASSERT_NE(n, nullptr) << path;
    ASSERT_TRUE(n->activeInHierarchy()) << path;
    n->GetComponent<engine::Button>()->Click();
  }
  bool Shown(const std::string& path) {
    engine::Node* n = world->Find("Canvas/" + path);
    return n != nullptr && n->activeInHierarchy();
  }
  // Counts whole lines that are equal to `line`; a longer line containing it does not count.
  int Logged(const std::string& line) const {
    int n = 0;
    for (const std::string& l : capture.lines()) n += l == line ? 1 : 0;
    return n;
  }

  engine::Log log;
  engine::LogCapture capture;
  engine::MemoryStore store;
  engine::Localization localization;
  std::unique_ptr<engine::World> world;
  BoardScene board;
  ScreensScene screens;
  int failSounds = 0;
};

// Click and Shown put "Canvas/" in front, so the path starts below the canvas.
constexpr const char* kSettings = "SettingUI/Backdrop/Window/";

TEST(Screens, ThePlayControlLeavesTheMenuThenStartsPlay) {
  Screens s;
  // 80 frames, about 1.3 seconds, let the menu finish its entrance before the press.
  s.Frames(80);
  EXPECT_EQ(s.screens.mainUI->screen(), MainUIController::Screen::Menu);
  s.Click("MainUI/Bottom/SlotStart/BtnStart");
  EXPECT_EQ(s.screens.mainUI->screen(), MainUIController::Screen::Leaving);
  EXPECT_FALSE(s.g().isGaming);
  s.Click("MainUI/Bottom/SlotStart/BtnStart");  // a second press while leaving is not taken
  // 42 frames are 0.7 seconds, by which time the menu must have left and play must have begun.
  s.Frames(42);
  EXPECT_EQ(s.screens.mainUI->screen(), MainUIController::Screen::Playing);
  EXPECT_TRUE(s.g().isGaming);
  EXPECT_FALSE(s.g().isGameOver);
  EXPECT_FALSE(s.Shown("MainUI"));
  EXPECT_TRUE(s.Shown("GameUI/BtnSetting"));
  EXPECT_TRUE(s.Shown("GameUI/InterGameUI/LevelText"));
  // The start line shows whether the second press started play again: there would then be two.
  EXPECT_EQ(s.Logged("关卡开始1"), 1) << "play started once";
}

TEST(Screens, SettingsPanelBlocksPlayAndEveryWayOutLetsItGo) {
  Screens s;
  // These two calls go straight into play, without the menu's entrance and leaving animation.
  s.screens.mainUI->StartGame();
  s.g().OnclickedPlay();
  s.Click("GameUI/BtnSetting");
  EXPECT_TRUE(s.Shown("SettingUI"));
  // An open panel blocks play through isGaming. isGameOver is a separate matter, which is why Home
  // can give play back with the level still running.
  EXPECT_FALSE(s.g().isGaming);
  s.Click(std::string(kSettings) + "Actions/BtnHome");
  EXPECT_FALSE(s.Shown("SettingUI"));
  EXPECT_TRUE(s.g().isGaming);
  EXPECT_FALSE(s.g().isGameOver) << "Home only closes the panel";
  EXPECT_EQ(s.failSounds, 0);

  s.Click("GameUI/BtnSetting");
  s.Click(std::string(kSettings) + "Actions/BtnReplay");
  EXPECT_FALSE(s.Shown("SettingUI"));
  EXPECT_TRUE(s.g().isGameOver) << "Replay ends the level as failed";
  // The count was still 0 after Home, so this one sound belongs to Replay.
  EXPECT_EQ(s.failSounds, 1);
  EXPECT_EQ(s.g().failCount, 1);
}

TEST(Screens, ReplayDuringAnOutcomesFlashReplacesItWithOneRedFlashAndTheSameLevel) {
  Screens s;
  s.screens.mainUI->StartGame();
  s.g().OnclickedPlay();
  int builds = 0;
  // Set after the first board was built, so the counter starts at 0 and counts rebuilds alone.
  s.g().hooks.boardBuilt = [&] { ++builds; };
  s.g().LevelUnlocked();  // a green flash: the next level would start in 0.7 s
  // A third of a second into the 0.7 second flash, so the restart for the next level is still
  // pending when Replay is chosen.
  s.Frames(20);
  s.Click("GameUI/BtnSetting");
  s.Click(std::string(kSettings) + "Actions/BtnReplay");
  EXPECT_FALSE(s.Shown("SettingUI"));
  // One second is longer than what was left of the green flash. Had its restart survived, it would
  // have run by now and shown up as a second build and as level 2.
  s.Frames(60);
  EXPECT_EQ(s.g().levelPlayed(), 1) << "the skip's restart is cancelled: the same level again";
  EXPECT_EQ(builds, 1) << "one rebuild";
  EXPECT_EQ(s.g().failCount, 1);
  EXPECT_EQ(s.failSounds, 1) << "one red flash";
  EXPECT_FALSE(s.g().isGameOver);

  s.g().DOGameOver();  // a red flash, and a replay chosen during it: a second failure, one rebuild
  s.Click("GameUI/BtnSetting");
  s.Click(std::string(kSettings) + "Actions/BtnReplay");
  s.Frames(60);
  // One failure from the first replay, one from DOGameOver and one from the replay chosen during
  // its flash. The last two share a single rebuild, so builds goes from 1 to 2.
  EXPECT_EQ(s.g().failCount, 3);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(s.g().levelPlayed(), 1);
  EXPECT_FALSE(s.g().isGameOver);
}

TEST(Screens, OpenTransAndOpenRateLeavePlayBlocked) {
  Screens s;
  int rateShown = 0;
  // The rate button reaches its prompt through an operation registered by name, so the test can
  // put its own in that place and count the calls.
  s.world->uiOperations().Register(SettingManager::kRateUIShow, [&] {
    ++rateShown;
    s.g().isGaming = false;  // the rate prompt blocks play as it opens
  });
  s.screens.mainUI->StartGame();
  s.Click("GameUI/BtnSetting");
  s.Click(std::string(kSettings) + "Actions/BtnLanguage");
  EXPECT_FALSE(s.Shown("SettingUI"));
  EXPECT_TRUE(s.Shown("TransUI"));
  // Closing the settings panel normally lets play go on. Here another panel opens in its place,
  // and the block has to last until that one is closed.
  EXPECT_FALSE(s.g().isGaming);
  s.Click("TransUI/Backdrop/Window/BtnClose");
  EXPECT_TRUE(s.g().isGaming);

  s.Click("GameUI/BtnSetting");
  s.Click(std::string(kSettings) + "Actions/BtnRate");
  EXPECT_EQ(rateShown, 1);
  // The prompt set isGaming to false as it opened, and the closing of the settings panel must not
  // undo that.
  EXPECT_FALSE(s.g().isGaming);
}

TEST(Screens, TheMakersPagesAndTheLinkNoticeOpenTheirAddresses) {
  Screens s;
  s.screens.mainUI->StartGame();
  s.Click("GameUI/BtnSetting");
  s.Click(std::string(kSettings) + "Pages/BtnTwitter");
  // Opening a link leaves a line in the log, and that line is what the test counts.
  EXPECT_EQ(s.Logged("open link https://twitter.com/breltgames"), 1);
  LinkManager& link = *LinkManager::instance;
  // The notice is opened first and then given its link. Its Open button is expected to be visible
  // once both have happened.
  link.UIShow();
  link.SetLink("https://example.com/other-game");
  EXPECT_TRUE(s.Shown("LinkUI/Backdrop/Window/BtnOpen"));
  s.Click("LinkUI/Backdrop/Window/BtnOpen");
  EXPECT_EQ(s.Logged("open link https://example.com/other-game"), 1);
  // The notice needs some frames to close; after 22, about 0.37 seconds, it must be gone.
  s.Frames(22);
  EXPECT_FALSE(s.Shown("LinkUI/Backdrop")) << "Open closes the notice";
}

TEST(Screens, StartUpLanguage) {
  struct Case {
    const char* device;
    // Null and an empty string are different cases: null stores nothing, while an empty string is
    // stored and counts as damaged.
    const char* stored;  // null: nothing stored
    engine::Language applied;
    const char* storedAfter;
    const char* logLine;
  };
  // The device's language matters when no usable one is stored, and English steps in when the
  // device's is not offered. Stored names are read without regard to case, and a valid one is left
  // as it was written: "french" applies French and stays "french".
  const Case cases[] = {
      {"French", nullptr, engine::Language::French, "French", "userlanguagenull"},
      {"Greek", nullptr, engine::Language::English, "English", "userlanguagenull"},
      {"ChineseSimplified", nullptr, engine::Language::English, "English", "userlanguagenull"},
      {"Greek", "french", engine::Language::French, "french", "userlanguagefrench"},
      {"French", "ChineseTW", engine::Language::ChineseTW, "ChineseTW", "userlanguageChineseTW"},
      // A damaged store: the value counts as nothing stored, and the language applied replaces it.
      {"French", "Klingon", engine::Language::French, "French", "userlanguageKlingon"},
      {"Greek", "", engine::Language::English, "English", "userlanguage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " / " + (c.stored ? c.stored : "nothing"));
    // The preset runs inside the constructor, before the screens read the store.
    Screens s(c.device, [&](engine::MemoryStore& store) {
      if (c.stored != nullptr) store.SetString(kUserLanguageKey, c.stored);
    });
    EXPECT_EQ(s.localization.CurrentLanguage(), c.applied);
    // The default "-" is no language name, so a missing entry cannot pass for a stored one.
    EXPECT_EQ(s.store.GetString(kUserLanguageKey, "-"), c.storedAfter);
    EXPECT_EQ(s.Logged(c.logLine), 1);
    // The test asks the game's own parser which values are damaged, so Klingon and the empty
    // string expect one report and the other cases none.
    const bool damaged = c.stored != nullptr && !engine::ParseLanguage(c.stored);
    EXPECT_EQ(s.Logged(std::string("userlanguage: stored '") + (c.stored ? c.stored : "") +
                       "' is not a language; starting as if none were stored"),
              damaged ? 1 : 0)
        << "reported once, not by each applier";
    s.Frames(1);
    EXPECT_EQ(s.world->Find("UserTransManager"), nullptr) << "applied once per launch, then gone";
  }
}

TEST(Screens, ALanguageEntryChangesEveryBoundLabelAndStoresItsName) {
  Screens s;
  s.Click("MainUI/Top/SlotLanguage/BtnLanguage");
  EXPECT_TRUE(s.Shown("TransUI"));
  EXPECT_FALSE(s.g().isGaming);
  // An entry answers a press once it has started, which takes a frame after the panel opens.
  s.Frames(1);  // the entries start
  s.Click("TransUI/Backdrop/Window/TransList/Arabic");
  EXPECT_EQ(s.localization.CurrentLanguage(), engine::Language::Arabic);
  EXPECT_EQ(s.store.GetString(kUserLanguageKey, "-"), "Arabic");
  EXPECT_TRUE(s.Shown("TransUI")) << "changing the language keeps the panel open";
  // There is no null check here, so the path must exist.
  const auto text = [&](const std::string& path) {
    return s.world->Find("Canvas/" + path)->GetComponent<engine::Label>()->text;
  };
  EXPECT_EQ(text("TransUI/Backdrop/Window/Title"),
            s.localization.GetTextIn(engine::Language::Arabic, "TxtLanguage"));
  EXPECT_EQ(text("MainUI/Bottom/SlotStart/BtnStart/Text"),
            s.localization.GetTextIn(engine::Language::Arabic, "BtnStart"));
  // Every language has one entry, named as its language and labelled in its own language; only the
  // current one is lit.
  const engine::Node* list = s.world->Find("Canvas/TransUI/Backdrop/Window/TransList");
  // The count is checked as well as the names, so an extra entry or a doubled one would be noticed
  // too.
  ASSERT_EQ(list->childCount(), 34u);
  for (int l = 0; l < engine::kLanguageCount; ++l) {
    const std::string name(engine::LanguageName(static_cast<engine::Language>(l)));
    const engine::Node* entry = list->Find(name);
    ASSERT_NE(entry, nullptr) << name;
    // The entry must be a direct child of the list and not a node of the same name further down.
    EXPECT_EQ(entry->parent(), list) << name;
    EXPECT_FALSE(entry->Find("Name")->GetComponent<engine::Label>()->text.empty()) << name;
    EXPECT_EQ(entry->Find("Current")->activeSelf(), name == "Arabic") << name;
  }
}

TEST(Screens, TheLanguageListOpensScrolledToTheCurrentLanguageAndScrollsByWheelDragAndFocus) {
  Screens s;
  // Changed before the panel opens, because the list chooses its starting position as it opens.
  s.localization.ChangeLanguage(engine::Language::ChineseTW);  // the list's last entry
  s.Click("MainUI/Top/SlotLanguage/BtnLanguage");
  s.Frames(30);
  engine::Node& list = *s.world->Find("Canvas/TransUI/Backdrop/Window/TransList");
  auto& view = *list.GetComponent<engine::ScrollView>();
  const engine::Vec2 screen = s.world->screenSize();
  // True when the entry is visible in full: clipping must leave both its width and its height
  // unchanged.
  const auto shown = [&](const char* name) {
    const auto at = engine::PlaceOnScreen(*list.Find(name)->GetComponent<engine::RectTransform>(), screen);
    const engine::Rect v = at->Visible();
    return v.w == at->rect.w && v.h == at->rect.h;
  };
  // If everything fitted, the largest offset would be 0 and the next check would hold without any
  // scrolling.
  ASSERT_GT(view.MaxOffset(screen), 0.0f) << "the list is taller than its view";
  EXPECT_FLOAT_EQ(view.offset, view.MaxOffset(screen)) << "the last entry shown: as far as the list goes";
  EXPECT_TRUE(shown("ChineseTW"));
  EXPECT_TRUE(list.Find("ChineseTW/Current")->activeSelf());
  EXPECT_FALSE(shown("Indonesian"));

  // The wheel towards the start, past it: the list stops at its first entry.
  const auto viewAt = engine::PlaceOnScreen(*list.GetComponent<engine::RectTransform>(), screen)->rect;
  const engine::Vec2 middle{viewAt.x + viewAt.w * 0.5f, viewAt.y + viewAt.h * 0.5f};
  engine::PointerRouter pointer;
  pointer.Wheel(*s.world, middle, 100.0f);
  EXPECT_FLOAT_EQ(view.offset, 0.0f);
  EXPECT_TRUE(shown("Indonesian"));

  // A drag up moves the list with the finger and presses no entry on the way.
  const auto row = engine::PlaceOnScreen(*list.Find("Danish")->GetComponent<engine::RectTransform>(), screen);
  const engine::Vec2 from{middle.x, row->rect.y + row->rect.h * 0.5f};
  ASSERT_NE(pointer.Press(*s.world, from), nullptr) << "the press lands on an entry";
  // Ten moves of 30 pixels, 300 in all. Moving in steps lets the router recognise a drag before
  // the finger is lifted.
  for (int step = 1; step <= 10; ++step) pointer.Move(*s.world, {from.x, from.y - 30.0f * step});
  pointer.Release(*s.world, {from.x, from.y - 300.0f});
  s.Frames(1);
  // The pointer moves in screen pixels while the offset is in the list's own units, so distances
  // are divided by the scale. The offset was 0, so it must now be 300 / scale.
  const float scale = engine::PlaceOnScreen(*list.GetComponent<engine::RectTransform>(), screen)->scale;
  EXPECT_NEAR(view.offset, 300.0f / scale, 1.0f);
  EXPECT_FALSE(pointer.DeliverClicks(*s.world)) << "a drag is no click";
  // The press began on the Danish entry, so a click let through would have changed the language.
  EXPECT_EQ(s.localization.CurrentLanguage(), engine::Language::ChineseTW);

  // A finger that lands in the narrow gap between two rows drags the list all the same.
  const float before = view.offset;
  const auto upper =
      engine::PlaceOnScreen(*list.Find("German")->GetComponent<engine::RectTransform>(), screen);
  // One pixel below the German row, which lies in the gap before the next one.
  const engine::Vec2 gap{middle.x, upper->rect.y + upper->rect.h + 1.0f};
  EXPECT_EQ(pointer.Press(*s.world, gap), nullptr) << "between the rows, on no entry";
  for (int step = 1; step <= 10; ++step) pointer.Move(*s.world, {gap.x, gap.y - 10.0f * step});
  pointer.Release(*s.world, {gap.x, gap.y - 100.0f});
  // The second drag is 10 times 10 pixels and adds to the offset that the first one left.
  EXPECT_NEAR(view.offset, before + 100.0f / scale, 1.0f);

  // An entry out of view cannot be pressed: the press at its place reaches nothing of the list.
  const auto hidden =
      engine::PlaceOnScreen(*list.Find("ChineseTW")->GetComponent<engine::RectTransform>(), screen);
  // The entry still has a place in the layout although the view cuts it off there, so its centre
  // can be aimed at.
  const engine::Button* hit = engine::HitTestButton(
      s.world->root(), {hidden->rect.x + hidden->rect.w * 0.5f, hidden->rect.y + hidden->rect.h * 0.5f},
      screen);
  // Another button may lie at that point and be hit. What matters is that it is not an entry of
  // this list.
  EXPECT_TRUE(hit == nullptr || hit->node().parent() != &list);

  // The keyboard focus walks down the list and brings each entry it reaches into view.
  engine::UiNavigator navigator;
  // 40 steps are more than the 34 entries, so the focus comes to the end of the list and must stay
  // on the last entry.
  for (int i = 0; i < 40; ++i) navigator.Move(s.world->root(), {0.0f, 1.0f}, screen);
  EXPECT_TRUE(list.Find("ChineseTW")->GetComponent<engine::Button>()->focused);
  EXPECT_TRUE(shown("ChineseTW"));
}

TEST(Screens, SwitchesAreStoredAndMuteTheirPlayers) {
  Screens s;
  SettingToggles& t = *s.screens.toggles;
  EXPECT_TRUE(t.IsOn("Sound"));
  EXPECT_TRUE(t.IsOn("Cue")) << "the outcome cue is on by default";
  EXPECT_FALSE(t.IsOn("Motion")) << "reduced motion is off by default";
  s.screens.mainUI->StartGame();
  s.Click("GameUI/BtnSetting");
  s.Click(std::string(kSettings) + "Switches/BtnSound");
  s.Click(std::string(kSettings) + "Switches/BtnCue");
  s.Click(std::string(kSettings) + "Switches/BtnMotion");
  // The default of -1 tells a switch that was never stored from one stored as 0.
  EXPECT_EQ(s.store.GetInt(kSoundKey, -1), 0);
  EXPECT_EQ(s.store.GetInt(kOutcomeCueKey, -1), 0);
  EXPECT_EQ(s.store.GetInt(kReduceMotionKey, -1), 1);
  ASSERT_NE(Sound::instance, nullptr);
  // The switch must reach the player at once, not just the store.
  EXPECT_TRUE(Sound::instance->audioSource->mute());
  // Every switch reads alike: a lit face with dark marks when on (less motion now), a dim one when off.
  for (const char* name : {"BtnSound", "BtnMusic", "BtnCue", "BtnMotion"}) {
    const engine::Node* button = s.world->Find(std::string("Canvas/") + kSettings + "Switches/" + name);
    // Music was not touched and is still on, and Motion has just been turned on from its default
    // of off. Sound and Cue were turned off above.
    const bool on = std::string(name) == "BtnMusic" || std::string(name) == "BtnMotion";
    EXPECT_EQ(button->GetComponent<engine::Image>()->color, on ? t.onColor : t.offColor) << name;
    for (const char* mark : {"Icon", "Text"})
      EXPECT_EQ(button->Find(mark)->GetComponent<engine::Label>()->color, on ? t.onMarkColor : t.offMarkColor)
          << name << "/" << mark;
  }
}

}  // namespace
}  // namespace Vessik::Duovex
