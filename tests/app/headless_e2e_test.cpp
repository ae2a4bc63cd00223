// The whole headless path on a fresh data folder: a script clears level 1 and fails level 2; the trace log,
// the state file, the analytics events and `duovex prefs list` all tell the same story.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/command_line.hpp"
#include "app/desktop/headless_runner.hpp"
#include "support/run_cli.hpp"
#include "support/scoped_environment.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

namespace fs = std::filesystem;

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device language is the environment's: English here, whatever the machine's own.
    env.Set("LANGUAGE", "en_US");
    env.Set("LC_ALL", "en_US.UTF-8");
    env.Set("LANG", "en_US.UTF-8");
    // The game's own scene values and texts, with a fixed three-level table so that the tap frames below
    // keep their meaning whatever the shipped table holds.
    const fs::path shipped = DUOVEX_ASSETS_DIR;
    fs::create_directories(dir / "assets");
    fs::copy_file(shipped / "scene.json", dir / "assets/scene.json");
    fs::copy_file(shipped / "texts.tsv", dir / "assets/texts.tsv");
    fs::copy_file(shipped / "maker_pages.json", dir / "assets/maker_pages.json");
    fs::copy(shipped / "ui", dir / "assets/ui", fs::copy_options::recursive);
    fs::copy_file(shipped.parent_path() / "tests/data/levels_e2e.tsv", dir / "assets/levels.tsv");
  }
  HeadlessOptions Options(const std::string& script) {
    support::WriteFileBytes(dir / "script.txt", script);
    HeadlessOptions o;
    o.assetsDir = dir / "assets";
    o.dataDir = dir / "data";
    o.frames = 241;
    o.script = dir / "script.txt";
    o.stateOut = dir / "state.json";
    o.logFile = dir / "log.txt";
    o.trace = true;
    return o;
  }

  support::ScopedEnvironment env;
  support::TempDir temp;
  const fs::path& dir = temp.path();
};

// The menu's exit takes 41 frames, then play starts. Level 1 (one dot on each rim, two in each queue, rims
// turning 40 degrees a second): taps 30 and 60 frames into play land clear of the fixed dots and clear it;
// level 2 is built 0.7 s after the clear, and a tap in the next frame sends the dots straight onto the dots
// still at the attach points.
constexpr const char* kScript =
    "# clear level 1, fail level 2\n"
    "0 play    # the menu leaves; level 1 starts at frame 41\n"
    "71 tap\n"
    "101 tap\n"
    "148 tap   # right after level 2 starts\n";

TEST_F(HeadlessRun, ClearsLevelOneAndFailsLevelTwo) {
  std::ostringstream err;
  ASSERT_EQ(RunHeadless(Options(kScript), err), 0) << err.str();
  EXPECT_EQ(err.str(), "");

  std::vector<std::string> events;
  for (const std::string& line : support::Lines(support::ReadFileBytes(dir / "log.txt"))) {
    if (line.find("关卡") != std::string::npos) events.push_back(line);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"41\t关卡开始1", "147\t关卡胜利1", "147\t关卡开始2",
                                              "156\t关卡失败2", "197\t关卡开始2"}));

  const nlohmann::json state = nlohmann::json::parse(support::ReadFileBytes(dir / "state.json"));
  EXPECT_EQ(state["levelPlayed"], 2);
  EXPECT_EQ(state["level"], 2);
  EXPECT_EQ(state["tableLevel"], 2);
  EXPECT_EQ(state["failCount"], 1);
  EXPECT_EQ(state["isGameOver"], false);
  EXPECT_EQ(state["canShoot"], true);
  EXPECT_EQ(state["topNums"], 2);
  EXPECT_EQ(state["btmNums"], 2);
  EXPECT_EQ(state["top"]["dots"].size(), 1u);  // the rebuilt level 2

  std::vector<std::string> names;
  for (const std::string& line : support::Lines(support::ReadFileBytes(dir / "data/events.jsonl"))) {
    const nlohmann::json e = nlohmann::json::parse(line);
    // The analytics start-up: collection on, the sign-up property, the device as the user.
    if (e["event"] != e["parameter"]) {
      names.push_back(e["event"]);
      continue;
    }
    EXPECT_EQ(e["value"], 1.0);
    names.push_back(e["event"]);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"analytics_collection", "user_property", "user_id", "start1",
                                             "level1", "start2", "fail2", "start2"}));

  std::string out, cliErr;
  ASSERT_EQ(support::RunCli({"--data-dir", (dir / "data").string(), "prefs", "list"}, out, cliErr), 0)
      << cliErr;
  // A machine without a machine id keeps a random device id in the store.
  if (out.starts_with("DeviceID\t")) out.erase(0, out.find('\n') + 1);
  // Clearing level 1 counts for the clear missions 0 to 3, losing level 2 for mission 4.
  EXPECT_EQ(out,
            "LEVEL\tint\t2\nLEVEL_PLAYED\tint\t2\nmissionNum0\tint\t1\nmissionNum1\tint\t1\n"
            "missionNum2\tint\t1\nmissionNum3\tint\t1\nmissionNum4\tint\t1\nuserlanguage\ttext\tEnglish\n");

  // A second run on the same folder goes on with level 2.
  std::ostringstream err2;
  ASSERT_EQ(RunHeadless(Options("0 play\n"), err2), 0) << err2.str();
  EXPECT_NE(support::ReadFileBytes(dir / "log.txt").find("41\t关卡开始2"), std::string::npos);
}

TEST_F(HeadlessRun, SameInputsGiveTheSameRun) {
  std::ostringstream err;
  HeadlessOptions o = Options(kScript);
  ASSERT_EQ(RunHeadless(o, err), 0);
  const std::string first = support::ReadFileBytes(dir / "state.json");
  fs::remove_all(dir / "data");
  ASSERT_EQ(RunHeadless(o, err), 0);
  EXPECT_EQ(support::ReadFileBytes(dir / "state.json"), first);
}

TEST_F(HeadlessRun, TheSolversScriptClearsItsLevelFromTheMenu) {
  std::string out, cliErr;
  const fs::path solved = dir / "solved.txt";
  ASSERT_EQ(support::RunCli(
                {"--assets", (dir / "assets").string(), "levels", "solve", "1", "--script", solved.string()},
                out, cliErr),
            0)
      << out << cliErr;
  HeadlessOptions o = Options(support::ReadFileBytes(solved));
  o.sceneValues = {"tmp_level=1"};
  std::ostringstream err;
  ASSERT_EQ(RunHeadless(o, err), 0) << err.str();
  EXPECT_NE(support::ReadFileBytes(dir / "log.txt").find("关卡胜利1"), std::string::npos)
      << support::ReadFileBytes(solved);
  EXPECT_EQ(support::ReadFileBytes(dir / "log.txt").find("关卡失败"), std::string::npos)
      << support::ReadFileBytes(solved);
}

TEST_F(HeadlessRun, BackgroundStopsTheBoardAndQuitEndsTheRun) {
  std::ostringstream err;
  HeadlessOptions o = Options("0 play\n52 background\n142 foreground\n192 quit\n");
  ASSERT_EQ(RunHeadless(o, err), 0) << err.str();
  const nlohmann::json state = nlohmann::json::parse(support::ReadFileBytes(dir / "state.json"));
  // Play starts at the end of frame 41 and scaled time stood still from frame 52 to 142, so the rims turned
  // for 60 frames only: 9-second turns
  // of level 1 make 40 degrees a second.
  EXPECT_NEAR(state["top"]["rotation"].get<float>(), -40.0f, 0.5f);
}

TEST_F(HeadlessRun, ABadScriptIsAnErrorNamingTheLineAndNothingRuns) {
  std::ostringstream err;
  HeadlessOptions o = Options("0 play\n30 tap\n40 jump\n");
  EXPECT_EQ(RunHeadless(o, err), 2);
  EXPECT_NE(err.str().find("script.txt:3:"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("jump"), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(dir / "data"));
  EXPECT_FALSE(fs::exists(dir / "state.json"));
  EXPECT_FALSE(fs::exists(dir / "log.txt"));
}

TEST_F(HeadlessRun, BadSceneValueIsAnError) {
  std::ostringstream err;
  HeadlessOptions o = Options("0 play\n");
  o.sceneValues = {"speed=fast"};
  EXPECT_EQ(RunHeadless(o, err), 2);
  EXPECT_NE(err.str().find("speed"), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(dir / "state.json"));
}

TEST_F(HeadlessRun, AScreenshotTooLargeToDrawIsAnError) {
  std::string out, err;
  EXPECT_EQ(
      support::RunCli({"--screenshot", (dir / "big.png").string(), "--size", "100000x100000"}, out, err), 2);
  EXPECT_NE(err.find("1 to 8192 pixels"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "big.png"));
}

TEST_F(HeadlessRun, TheBuiltBinaryRunsTheSameScript) {
  const fs::path binary = fs::path(DUOVEX_BINARY_DIR) / "src/app/duovex";
  if (!fs::exists(binary)) GTEST_SKIP() << "no built duovex at " << binary;
  support::WriteFileBytes(dir / "script.txt", kScript);
  const std::string command = binary.string() + " --headless --assets " + (dir / "assets").string() +
                              " --data-dir " + (dir / "data").string() + " --script " +
                              (dir / "script.txt").string() + " --frames 241 --state-out " +
                              (dir / "state.json").string() + " --log " + (dir / "log.txt").string() +
                              " --scene-value speed=40 --trace";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_NE(support::ReadFileBytes(dir / "log.txt").find("156\t关卡失败2"), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(support::ReadFileBytes(dir / "state.json"))["failCount"], 1);
}

}  // namespace
}  // namespace Vessik::Duovex
