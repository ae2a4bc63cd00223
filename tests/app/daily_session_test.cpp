// The daily challenge in a whole session, from the menu's control: its tries, outcomes, result and way back
// to the menu, on a data folder of its own. A daily leaves the numbered levels' progress, missions, skip
// counter and rate prompt as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/page_state.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/ui.hpp"
#include "game/daily/daily_challenge.hpp"
#include "game/daily/daily_date.hpp"
#include "game/game_manager.hpp"
#include "game/progress_keys.hpp"
#include "scene/game_session.hpp"
#include "scene/ui_lookup.hpp"
#include "support/temp_dir.hpp"
#include "ui/daily_ui.hpp"

namespace Vessik::Duovex {
namespace {

namespace fs = std::filesystem;

const int kDay = *ParseDayText("2027-01-04");

class DailySession : public ::testing::Test {
 protected:
  void SetUp() override {
    options.assetsDir = DUOVEX_ASSETS_DIR;
    options.dataDir = dir.path();
    options.storeOnThread = false;
    options.sceneOverrides = {"Daily.date=2027-01-04"};
  }
  void Open() {
    session.reset();
    std::string error;
    session = GameSession::Create(options, log, error);
    ASSERT_NE(session, nullptr) << error;
    session->world().SetUnseen(true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session->world().Frame(session->world().time().fixedDeltaTime);
  }
  // Runs frames until `done` holds after one (at most `limit`).
  template <class Done>
  bool FramesUntil(Done done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      Frames(1);
      if (done()) return true;
    }
    return false;
  }
  void Press(const std::string& name) { EXPECT_EQ(session->Press(name), "") << name; }
  DailyChallenge& daily() { return *session->daily().daily; }
  // The solver's taps of the day's level, from the frame after the one in which its try began.
  void PlayTheSolution() {
    const std::vector<int>& taps = daily().LevelOf(kDay).assessment.solution.taps;
    for (int frame = 0; frame <= taps.back(); ++frame) {
      if (std::find(taps.begin(), taps.end(), frame) != taps.end()) {
        const engine::Vec2 screen = session->world().screenSize();
        session->world().input().RecordPointerDown({screen.x * 0.5f, screen.y * 0.5f});
      }
      Frames(1);
    }
  }
  std::string Text(const std::string& path) {
    const UiMatches found = FindUiNodes(session->world().root(), path);
    if (found.shown.size() != 1) return "(not shown: " + path + ")";
    const auto* label = found.shown.front()->GetComponent<engine::Label>();
    return label != nullptr ? label->text : "(no label)";
  }
  bool Shown(const std::string& path) { return !FindUiNodes(session->world().root(), path).shown.empty(); }
  // Every stored key but the daily's own.
  std::vector<engine::StoredEntry> NumberedProgress() {
    std::vector<engine::StoredEntry> entries;
    for (const engine::StoredEntry& e : session->store().Entries()) {
      if (!e.key.starts_with("Daily")) entries.push_back(e);
    }
    return entries;
  }
  std::vector<nlohmann::json> Events() {
    std::vector<nlohmann::json> events;
    std::istringstream lines(support::ReadFileBytes(dir.path() / "events.jsonl"));
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
    return events;
  }

  support::TempDir dir;
  SessionOptions options;
  engine::Log log;
  engine::LogCapture capture{log};
  std::unique_ptr<GameSession> session;
};

TEST_F(DailySession, ADailyTriedTwiceAndClearedLeavesTheNumberedLevelsAsTheyWere) {
  Open();
  session->store().SetInt(keys::kLevelPlayed, 12);
  session->store().SetInt(keys::kLevel, 15);
  session->store().SetInt(keys::kShowRate, 3);
  session->store().SetInt(keys::MissionNum(4), 7);
  session->store().Flush();
  Open();  // the numbered board of level 12 stands behind the menu
  session->game().failCount = 4;
  Frames(90);
  const std::vector<engine::StoredEntry> before = NumberedProgress();

  ASSERT_TRUE(session->PressDaily());
  EXPECT_EQ(session->screen(), "leaving");
  ASSERT_TRUE(FramesUntil([&] { return session->screen() == "daily"; }));
  EXPECT_EQ(Text("GameUI/InterGameUI/LevelText"), "Daily · Jan 4");
  EXPECT_EQ(session->game().DotsToTopList, daily().LevelOf(kDay).level.DotsToTopList);
  EXPECT_FALSE(Shown("GameUI/LockBtn")) << "no skip in the daily, whatever the numbered failures";
  // The first try is given up from the settings panel: a failure, and the same level again.
  Frames(30);
  Press("GameUI/BtnSetting");
  Press("SettingUI/BtnReplay");
  ASSERT_TRUE(FramesUntil([&] { return TriesOn(daily().record(), kDay) == 2; }));
  PlayTheSolution();
  ASSERT_TRUE(FramesUntil([&] { return session->daily().ui->resultShown(); }));

  EXPECT_EQ(session->screen(), "daily");
  EXPECT_EQ(Text("DailyResult/Window/Tries"), "Tries: 2");
  EXPECT_EQ(Text("DailyResult/Window/Streak"), "Streak: 1");
  EXPECT_EQ(Text("DailyResult/Window/Best"), "Best streak: 1");
  EXPECT_EQ(NumberedProgress(), before) << "level progress, missions and the rate prompt's count";
  EXPECT_EQ(session->game().failCount, 4) << "the skip counter";
  const DailyRecord& r = daily().record();
  EXPECT_EQ(r.lastCleared, kDay);
  EXPECT_EQ(ClearedTryOn(r, kDay), 2);
  EXPECT_GT(PlayedMsOn(r, kDay), 0);

  // Closing the result goes back to the menu, over the numbered level's board, which plays on from it.
  Press("DailyResult/BtnClose");
  EXPECT_EQ(session->screen(), "menu");
  EXPECT_EQ(session->game().tableLevel(), 12);
  Frames(90);
  EXPECT_TRUE(Shown("MainUI/BtnDaily/Done"));
  ASSERT_TRUE(session->PressPlay());
  ASSERT_TRUE(FramesUntil([&] { return session->screen() == "playing"; }));
  EXPECT_EQ(Text("GameUI/InterGameUI/LevelText"), "Level 12");
  session->Quit();

  std::vector<std::string> names;
  for (const nlohmann::json& e : Events()) {
    const std::string name = e["event"];
    if (name.starts_with("daily")) {
      EXPECT_EQ(e["parameter"], "day");
      EXPECT_EQ(e["value"], kDay);
    }
    if (name.starts_with("daily") || name.starts_with("start") || name.starts_with("fail") ||
        name.starts_with("level"))
      names.push_back(name);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"daily_start", "daily_fail", "daily_start", "daily_clear", "start12"}));
}

TEST_F(DailySession, HomeDuringADailyGoesBackToTheMenuAndTheTryCounts) {
  Open();
  Frames(90);
  ASSERT_TRUE(session->PressDaily());
  ASSERT_TRUE(FramesUntil([&] { return session->screen() == "daily"; }));
  Frames(60);
  EXPECT_FALSE(Shown("GameUI/InterGameUI/Hint")) << "the first levels' hint is theirs";
  Press("GameUI/BtnSetting");
  Press("SettingUI/BtnHome");
  EXPECT_EQ(session->screen(), "menu");
  EXPECT_FALSE(session->game().isGaming);
  EXPECT_TRUE(session->game().isGameOver);
  EXPECT_EQ(session->store().GetInt(keys::kDailyTries, 0), 1);
  EXPECT_GE(session->store().GetInt(keys::kDailyPlayedMs, 0), 900);
  // The menu is back, its controls take presses again, and the daily goes on with its second try.
  Frames(90);
  ASSERT_TRUE(session->PressDaily());
  ASSERT_TRUE(FramesUntil([&] { return session->screen() == "daily"; }));
  EXPECT_EQ(TriesOn(daily().record(), kDay), 2);
  Press("GameUI/BtnSetting");
  Press("SettingUI/BtnHome");
  EXPECT_EQ(session->screen(), "menu");
  // Home in numbered play only closes the panel.
  Frames(90);
  ASSERT_TRUE(session->PressPlay());
  ASSERT_TRUE(FramesUntil([&] { return session->screen() == "playing"; }));
  Press("GameUI/BtnSetting");
  Press("SettingUI/BtnHome");
  EXPECT_EQ(session->screen(), "playing");
  EXPECT_TRUE(session->game().isGaming);
}

TEST_F(DailySession, ADayClearedShowsItsResultAndTheNextDayItsOwnControl) {
  Open();
  DailyRecord r;
  r.streak = 4;
  r.bestStreak = 6;
  r.lastCleared = kDay;
  r.triesDay = kDay;
  r.tries = 3;
  r.clearedTry = 3;
  r.playedMs = 65000;
  SaveDailyRecord(session->store(), r);
  Open();
  Frames(90);
  EXPECT_EQ(Text("MainUI/BtnDaily/Date"), "Jan 4");
  EXPECT_EQ(Text("MainUI/BtnDaily/Streak/Count"), "4");
  EXPECT_TRUE(Shown("MainUI/BtnDaily/Done"));
  ASSERT_TRUE(session->PressDaily());
  EXPECT_EQ(session->screen(), "menu") << "a cleared day is not played again";
  EXPECT_TRUE(session->daily().ui->resultShown());
  EXPECT_EQ(Text("DailyResult/Window/Tries"), "Tries: 3");
  EXPECT_EQ(Text("DailyResult/Window/Time"), "Time: 1:05");
  EXPECT_EQ(Text("DailyResult/Window/Best"), "Best streak: 6");
  Press("DailyResult/BtnShare");
  EXPECT_EQ(Text("ShareUI/Preview"), "Duovex daily 2027-01-04 — cleared on try 3, streak 4");
  Press("ShareUI/BtnClose");
  Press("DailyResult/BtnClose");
  EXPECT_EQ(session->screen(), "menu");

  // The day is read again when the game comes back from the background: two days later the streak is gone.
  int today = kDay + 2;
  daily().fixedDay.reset();
  daily().clock = [&today] { return today; };
  session->Background();
  session->Foreground();
  EXPECT_EQ(Text("MainUI/BtnDaily/Date"), "Jan 6");
  EXPECT_EQ(Text("MainUI/BtnDaily/Streak/Count"), "0");
  EXPECT_FALSE(Shown("MainUI/BtnDaily/Done"));
}

// The browser's page asks the game for a day's level line to hold against the native "duovex daily": the
// session makes it as the command does.
TEST_F(DailySession, ThePageGetsADaysLineAsTheCommandPrintsIt) {
  Open();
  EXPECT_EQ(DailyLevelLineFor(*session, 2027, 1, 4),
            "2027-01-04\t1150\t0.3\t4.75\t1\t1\t1\t0.75\t10\t7\t8\t6\t51\t73.1\t4\t0.3044\t3.285");
  EXPECT_EQ(DailyLevelLineFor(*session, 2027, 2, 29), "no such day");
  EXPECT_EQ(DailyLevelLineFor(*session, 1969, 12, 31), "no such day");
  const nlohmann::json page = nlohmann::json::parse(DescribeForPage(*session, {390, 844}, 1, 1.0));
  EXPECT_EQ(page["daily"]["date"], "2027-01-04");
  EXPECT_EQ(page["daily"]["running"], false);
  EXPECT_TRUE(page["daily"]["line"].is_null());
}

}  // namespace
}  // namespace Vessik::Duovex
