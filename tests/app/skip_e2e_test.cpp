// The skip after five losses, headless from a fresh data folder at level 7: five lost boards, the skip
// button, the watch button, and 16 seconds later the level is skipped; the log, the events, the saved
// progress and the state file all tell it. With no ads to fill, the skip button never comes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/desktop/headless_runner.hpp"
#include "support/run_cli.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

namespace fs = std::filesystem;

class SkipRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The game's own data with a fixed table of eight levels, so that the frames below keep their meaning.
    const fs::path shipped = DUOVEX_ASSETS_DIR;
    fs::create_directories(dir / "assets");
    for (const char* file : {"scene.json", "texts.tsv", "apps.tsv", "maker_pages.json"}) {
      fs::copy_file(shipped / file, dir / "assets" / file);
    }
    fs::copy(shipped / "ui", dir / "assets/ui");
    UseLevels("levels_skip.tsv");
    std::string out, err;
    EXPECT_EQ(support::RunCli({"--data-dir", (dir / "data").string(), "prefs", "set", "LEVEL_PLAYED", "7"},
                              out, err),
              0)
        << err;
  }
  void UseLevels(const char* table) {
    const fs::path tests = fs::path(DUOVEX_ASSETS_DIR).parent_path() / "tests/data";
    fs::copy_file(tests / table, dir / "assets/levels.tsv", fs::copy_options::overwrite_existing);
  }

  // Plays from the menu and taps every frame until the fifth loss of level 7 (frames 46, 96, 146, 196 and
  // 246), then asks for the skip at the sixth board (built at frame 287) and presses the watch button once
  // the skip window has slid in; `frames` in all.
  int Run(long long frames, std::vector<std::string> sceneValues, std::string& err) {
    std::ostringstream script;
    script << "0 play\n";
    for (int f = 1; f <= 270; ++f) script << f << " tap\n";
    script << "300 press GameUI/LockBtn\n330 press UnlockUI/BtnWatch\n";
    std::ofstream(dir / "script.txt") << script.str();
    HeadlessOptions o;
    o.assetsDir = dir / "assets";
    o.dataDir = dir / "data";
    o.frames = frames;
    o.script = dir / "script.txt";
    o.stateOut = dir / "state.json";
    o.logFile = dir / "log.txt";
    o.sceneValues = std::move(sceneValues);
    std::ostringstream e;
    const int code = RunHeadless(o, e);
    err = e.str();
    return code;
  }

  support::TempDir temp;
  const fs::path& dir = temp.path();
};

TEST_F(SkipRun, FiveLossesThenAVideoSkipsLevelSeven) {
  std::string err;
  ASSERT_EQ(Run(330 + 16 * 60, {}, err), 0);
  EXPECT_EQ(err, "") << "both buttons were there to press";
  const std::string log = support::ReadFileBytes(dir / "log.txt");
  EXPECT_NE(log.find("关卡胜利7"), std::string::npos);
  EXPECT_NE(log.find("house ad closed: rewarded (reward earned)"), std::string::npos);

  std::vector<std::string> events;
  std::istringstream lines(support::ReadFileBytes(dir / "data/events.jsonl"));
  for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line)["event"]);
  EXPECT_EQ(std::count(events.begin(), events.end(), "fail7"), 5);
  const std::vector<std::string> tail(events.end() - 4, events.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Ads0", "Mode0", "level7", "start8"}));

  std::string out;
  ASSERT_EQ(support::RunCli({"--data-dir", (dir / "data").string(), "prefs", "list"}, out, err), 0) << err;
  EXPECT_NE(out.find("LEVEL_PLAYED\tint\t8\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Adstimes\tint\t1\n"), std::string::npos) << out;
  // The missions count once the mission window is in the build (the five losses show as mission 4).
  if (out.find("missionNum4\t") != std::string::npos) {
    EXPECT_NE(out.find("missionNum5\tint\t1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("missionNum3\tint\t1\n"), std::string::npos) << out;
  }

  const nlohmann::json state = nlohmann::json::parse(support::ReadFileBytes(dir / "state.json"));
  EXPECT_EQ(state["failCount"], 0);
  EXPECT_EQ(state["ads"]["numShow"], 5);
  EXPECT_EQ(state["ads"]["showing"], nullptr);
  EXPECT_EQ(state["ads"]["rewardedLoaded"], true);
}

TEST_F(SkipRun, WithNoFillTheSkipButtonNeverShows) {
  std::string err;
  ASSERT_EQ(Run(400, {"adFillRate=0"}, err), 0);
  EXPECT_NE(err.find("'GameUI/LockBtn' is not shown"), std::string::npos) << err;
  const nlohmann::json state = nlohmann::json::parse(support::ReadFileBytes(dir / "state.json"));
  EXPECT_EQ(state["failCount"], 5);
  EXPECT_EQ(state["ads"]["rewardedLoaded"], false);
}

// Level 2 of this table has twenty dots on its upper rim: no shot gets through. The bot loses it until the
// skip button comes, then watches the video to its end and plays on.
TEST_F(SkipRun, TheBotSkipsALevelItCannotClear) {
  UseLevels("levels_stuck.tsv");
  std::string out, err;
  ASSERT_EQ(
      support::RunCli({"--data-dir", (dir / "data").string(), "prefs", "set", "LEVEL_PLAYED", "1"}, out, err),
      0);
  ASSERT_EQ(support::RunCli({"--headless", "--assets", (dir / "assets").string(), "--data-dir",
                             (dir / "data").string(), "--autoplay", "--autoplay-levels", "3", "--frames",
                             "5000", "--log", (dir / "log.txt").string()},
                            out, err),
            0)
      << err;
  const std::string log = support::ReadFileBytes(dir / "log.txt");
  EXPECT_NE(log.find("autoplay: skipping level 2 with a video"), std::string::npos);
  EXPECT_NE(log.find("house ad closed: rewarded (reward earned)"), std::string::npos);
  EXPECT_NE(log.find("关卡胜利3"), std::string::npos);
  ASSERT_EQ(
      support::RunCli({"--data-dir", (dir / "data").string(), "prefs", "get", "LEVEL_PLAYED"}, out, err), 0);
  EXPECT_EQ(out, "int 4\n");
}

}  // namespace
}  // namespace Vessik::Duovex
