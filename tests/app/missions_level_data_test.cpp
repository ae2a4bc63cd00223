// Missions and the level-data tool through the whole headless path, on fresh data folders: the board's
// outcomes move the stored mission numbers, and a designer's level-data text is exported, edited, checked by
// "levels verify --data" and applied by the game's LevelEdit, which warns about the level it broke.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/desktop/headless_runner.hpp"
#include "app/desktop/levels_command.hpp"
#include "support/run_cli.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

namespace fs = std::filesystem;
using support::ReadFileBytes;
using support::WriteFileBytes;

class MissionsAndLevelData : public ::testing::Test {
 protected:
  void SetUp() override {
    // The game's scene values and texts with the small three-level table of the end-to-end tests.
    const fs::path shipped = DUOVEX_ASSETS_DIR;
    fs::create_directories(dir.path() / "assets");
    fs::copy_file(shipped / "scene.json", assets() / "scene.json");
    fs::copy_file(shipped / "texts.tsv", assets() / "texts.tsv");
    fs::copy_file(shipped / "maker_pages.json", assets() / "maker_pages.json");
    fs::copy(shipped / "ui", assets() / "ui", fs::copy_options::recursive);
    fs::copy_file(shipped.parent_path() / "tests/data/levels_e2e.tsv", assets() / "levels.tsv");
  }
  fs::path assets() const { return dir.path() / "assets"; }
  fs::path data() const { return dir.path() / "data"; }
  fs::path file(const char* name) const { return dir.path() / name; }

  HeadlessOptions Options(const std::string& script, const fs::path& assetsDir) {
    WriteFileBytes(file("script.txt"), script);
    HeadlessOptions o;
    o.assetsDir = assetsDir;
    o.dataDir = data();
    o.script = file("script.txt");
    o.logFile = file("log.txt");
    return o;
  }
  std::string Prefs() {
    std::string out, err;
    EXPECT_EQ(support::RunCli({"--data-dir", data().string(), "prefs", "list"}, out, err), 0) << err;
    return out;
  }
  int Levels(const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    return RunLevelsCommand(args, {assets(), {}}, out, err);
  }

  support::TempDir dir;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(MissionsAndLevelData, TenAutoplayedLevelsMoveTheClearMissions) {
  HeadlessOptions o = Options("", DUOVEX_ASSETS_DIR);
  o.autoplay = true;
  o.autoplayLevels = 10;
  o.frames = 100000;
  std::ostringstream runErr;
  ASSERT_EQ(RunHeadless(o, runErr), 0) << runErr.str();
  const std::string prefs = Prefs();
  for (const char* line : {"missionNum0\tint\t10\n", "missionLv0\tint\t1\n", "missionRLv0\tint\t1\n",
                           "missionNum3\tint\t10\n", "missionNum1\tint\t10\n"}) {
    EXPECT_NE(prefs.find(line), std::string::npos) << line << " in\n" << prefs;
  }
  EXPECT_EQ(prefs.find("missionLv1"), std::string::npos) << prefs;  // 10 is below level 100
  EXPECT_EQ(prefs.find("missionNum4"), std::string::npos) << prefs;
}

TEST_F(MissionsAndLevelData, ThreeLostBoardsCountThree) {
  // Level 2 of the small table has dots at both attach points: a tap right after each build fails it.
  // The menu leaves and play starts at frame 41; each failed board is built again 41 frames after its end.
  HeadlessOptions o = Options("0 play\n42 tap\n92 tap\n142 tap\n", assets());
  o.frames = 250;
  o.sceneValues = {"tmp_level=2"};
  std::ostringstream runErr;
  ASSERT_EQ(RunHeadless(o, runErr), 0) << runErr.str();
  const std::string prefs = Prefs();
  EXPECT_NE(prefs.find("missionNum4\tint\t3\n"), std::string::npos) << prefs;
  EXPECT_EQ(prefs.find("missionNum0"), std::string::npos) << prefs;
}

TEST_F(MissionsAndLevelData, TheMissionControlOpensTheWindowWithSixRowsAndTheCloseControlClosesIt) {
  std::string cliOut, cliErr;
  ASSERT_EQ(
      support::RunCli({"--data-dir", data().string(), "prefs", "set", "missionNum0", "10"}, cliOut, cliErr),
      0);
  HeadlessOptions o = Options("0 play\n100 press BtnMission\n160 quit\n", assets());
  o.frames = 400;
  o.stateOut = file("open.json");
  std::ostringstream runErr;
  ASSERT_EQ(RunHeadless(o, runErr), 0) << runErr.str();
  EXPECT_EQ(runErr.str(), "");
  const nlohmann::json open = nlohmann::json::parse(ReadFileBytes(file("open.json")));
  const nlohmann::json& ui = open["ui"];
  ASSERT_TRUE(ui.contains("MissionUI")) << ui.dump(1);
  const std::string row = "MissionUI/Window/MissionList/MissionItem/Row/Text";
  const char* goals[] = {"Clear level 10",  "Clear level 100", "Clear level 1000",
                         "Clear 50 levels", "Fail 100 times",  "Skip 10 levels"};
  for (int i = 0; i < 6; ++i) {
    const std::string key = i == 0 ? row : row + " #" + std::to_string(i + 1);
    ASSERT_TRUE(ui.contains(key)) << key;
    EXPECT_EQ(ui[key]["text"], goals[i]);
  }
  EXPECT_FALSE(ui.contains(row + " #7"));
  EXPECT_EQ(ui["MissionUI/Window/MissionList/MissionItem/Row/Num"]["text"], "10");
  EXPECT_TRUE(ui.contains("GameUI/BtnMission/pointAni"));  // the refresh reached the first goal
  EXPECT_EQ(open["isGaming"], true);                       // the window leaves the board's input gate alone

  o = Options("0 play\n100 press BtnMission\n160 press MissionUI/BtnClose\n220 quit\n", assets());
  o.frames = 400;
  o.stateOut = file("closed.json");
  ASSERT_EQ(RunHeadless(o, runErr), 0) << runErr.str();
  const nlohmann::json closed = nlohmann::json::parse(ReadFileBytes(file("closed.json")));
  EXPECT_FALSE(closed["ui"].contains("MissionUI"));
  EXPECT_FALSE(closed["ui"].contains("GameUI/BtnMission/pointAni"));
  EXPECT_TRUE(closed["ui"].contains("GameUI/BtnMission"));
  // The second opening finds 10 below the next goal, 25: no further step.
  EXPECT_NE(Prefs().find("missionLv0\tint\t1\n"), std::string::npos) << Prefs();
}

TEST_F(MissionsAndLevelData, AnImpossibleEditFailsVerifyAndWarnsInTheGame) {
  ASSERT_EQ(Levels({"export-data", "--out", file("levels.txt").string()}), 0) << err.str();
  const std::string exported = ReadFileBytes(file("levels.txt"));
  EXPECT_EQ(exported,
            "levelNumber\tDotsToTopList\tDotsOnTop\tDotsToBtmList\tDotsOnBtm\tAngleSet\n"
            "1\t2\t1\t2\t1\t0\n2\t2\t1\t2\t1\t0\n3\t3\t1\t2\t1\t0\n");
  // Read back unchanged, the text changes nothing: verify passes and the game has nothing to check. (The
  // daily challenge's days, which no level-data text changes, are left to their own tests.)
  EXPECT_EQ(Levels({"verify", "--data", file("levels.txt").string(), "--daily-days", "0"}), 0)
      << out.str() << err.str();

  // Forty dots in level 3's TOP queue.
  WriteFileBytes(file("edited.txt"), exported.substr(0, exported.rfind("3\t3")) + "3\t40\t1\t2\t1\t0\r\n");
  EXPECT_EQ(Levels({"verify", "--data", file("edited.txt").string(), "--daily-days", "0"}), 1);
  EXPECT_NE(out.str().find("level 3: unwinnable"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("level 1:"), std::string::npos) << out.str();

  HeadlessOptions o = Options("", assets());
  o.frames = 2;
  o.sceneValues = {"LevelEdit.DoReset=true", "LevelEdit.DataText=" + file("edited.txt").string(),
                   "LevelEdit.DoPrint=true"};
  std::ostringstream runErr;
  ASSERT_EQ(RunHeadless(o, runErr), 0) << runErr.str();
  const std::string log = ReadFileBytes(file("log.txt"));
  EXPECT_NE(log.find("DotsToTopList 2 2 3\n"), std::string::npos) << log;  // printed before the overwrite
  EXPECT_NE(log.find("LevelEdit: level 3 after the edit is unwinnable"), std::string::npos) << log;
  EXPECT_EQ(log.find("LevelEdit: level 1"), std::string::npos) << log;

  o.sceneValues = {"LevelEdit.DoReset=true", "LevelEdit.DataText=" + file("levels.txt").string()};
  ASSERT_EQ(RunHeadless(o, runErr), 0) << runErr.str();
  EXPECT_EQ(ReadFileBytes(file("log.txt")).find("LevelEdit"), std::string::npos);

  // Set in the scene's data file, the text is found beside it.
  fs::copy_file(file("edited.txt"), assets() / "edited.txt");
  nlohmann::json scene = nlohmann::json::parse(ReadFileBytes(assets() / "scene.json"));
  scene["LevelEdit"] = {{"DoReset", true}, {"DataText", "edited.txt"}};
  WriteFileBytes(assets() / "scene.json", scene.dump());
  o.sceneValues.clear();
  ASSERT_EQ(RunHeadless(o, runErr), 0) << runErr.str();
  EXPECT_NE(ReadFileBytes(file("log.txt")).find("LevelEdit: level 3 after the edit is unwinnable"),
            std::string::npos);
}

TEST_F(MissionsAndLevelData, BadLevelDataIsOneLineAndAnExitCode) {
  WriteFileBytes(file("bad.txt"), "header\n1\t2\t1\t2\t1\n");
  WriteFileBytes(file("long.txt"),
                 "header\n1\t2\t1\t2\t1\t0\n2\t2\t1\t2\t1\t0\n3\t3\t1\t2\t1\t0\n4\t1\t1\t1\t1\t0\n");
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"verify", "--data", file("bad.txt").string()}, "bad.txt: line 2: expected 6 tab-separated fields"},
      {{"verify", "--data", file("long.txt").string()}, "row 4 has no level in the table"},
      {{"verify", "--data", file("absent.txt").string()}, "cannot read the level-data text"},
      {{"export-data", "--from", "3", "--to", "4"}, "levels 3-4 are not in the table (1-3)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(Levels(c.args), 2);
    const std::string message = err.str();
    EXPECT_NE(message.find(c.error), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  }
  // Past level 1, the export says where its rows would land.
  EXPECT_EQ(Levels({"export-data", "--from", "2"}), 0);
  EXPECT_EQ(out.str(),
            "levelNumber\tDotsToTopList\tDotsOnTop\tDotsToBtmList\tDotsOnBtm\tAngleSet\n"
            "2\t2\t1\t2\t1\t0\n3\t3\t1\t2\t1\t0\n");
  EXPECT_NE(err.str().find("overwrite levels 1-2"), std::string::npos) << err.str();

  // The game logs a bad text in one line and plays the authored table.
  HeadlessOptions o = Options("", assets());
  o.frames = 2;
  o.sceneValues = {"LevelEdit.DoReset=true", "LevelEdit.DataText=" + file("bad.txt").string()};
  std::ostringstream runErr;
  ASSERT_EQ(RunHeadless(o, runErr), 0) << runErr.str();
  EXPECT_NE(ReadFileBytes(file("log.txt")).find("LevelEdit: level-data text line 2: expected 6"),
            std::string::npos);
  o.sceneValues = {"LevelEdit.DoPrint=yes"};
  EXPECT_EQ(RunHeadless(o, runErr), 2);
  EXPECT_NE(runErr.str().find("LevelEdit.DoPrint needs true or false"), std::string::npos) << runErr.str();
}

}  // namespace
}  // namespace Vessik::Duovex
