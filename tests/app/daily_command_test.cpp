// "duovex daily", the daily challenge in "levels verify", and a day played headless from the script
// "duovex daily --script" writes.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/desktop/daily_check.hpp"
#include "app/desktop/headless_runner.hpp"
#include "app/desktop/levels_command.hpp"
#include "support/run_cli.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

using support::RunCli;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The levels of these days are what every build of daily format 1 makes from the shipped board. A change of
// the daily's rules, of the generator's drawing or of the solver's verdicts changes them: it needs a new
// kDailyFormat, and these rows again.
TEST(DailyCommand, PrintsTheDaysLevelsAsEveryBuildOfTheFormatMakesThem) {
  std::string out, err;
  ASSERT_EQ(RunCli({"daily", "--date", "2027-01-04", "--days", "3"}, out, err), 0) << err;
  const std::vector<std::string> lines = Lines(out);
  ASSERT_EQ(lines.size(), 5u) << out;
  EXPECT_EQ(
      lines[0],
      "date\tlevelNumber\tsizeRayonRation\trotateDelay\trotateEaseType\trotateLoopType\t"
      "ratioRotationSpeedTOP\tratioRotationSpeedBOTTOM\tDotsToTopList\tDotsOnTop\tDotsToBtmList\tDotsOnBtm\t"
      "AngleSet\tdifficulty\tnarrowest\tclearRate\texpectedTries");
  EXPECT_EQ(lines[1], "2027-01-04\t1150\t0.3\t4.75\t1\t1\t1\t0.75\t10\t7\t8\t6\t51\t73.1\t4\t0.3044\t3.285");
  EXPECT_EQ(lines[2], "2027-01-05\t1150\t0.3\t5.35\t1\t1\t1\t1.1\t10\t6\t9\t5\t60\t72.2\t4\t0.4010\t2.494");
  EXPECT_EQ(lines[3],
            "2027-01-06\t1150\t0.3\t5.05\t0\t0\t0.95\t0.75\t10\t6\t8\t6\t60\t76.8\t5\t0.4477\t2.234");
  EXPECT_TRUE(lines[4].starts_with("# 3 days, 3 in the band: first-try clear rate 0.304 to 0.448"))
      << lines[4];
}

TEST(DailyCommand, UsageErrorsExitWithTwo) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"daily", "--date", "2027-02-29"},
           {"daily", "--date", "tomorrow"},
           {"daily", "--days", "0"},
           {"daily", "--date", "9999-12-31", "--days", "2"},
           {"daily", "--scene-value", "speed=-1"},
           {"daily", "--frobnicate"},
           {"levels", "verify", "--daily-from", "2027-13-01"},
       }) {
    std::string out, err;
    EXPECT_EQ(RunCli(args, out, err), 2) << args.back();
    EXPECT_FALSE(err.empty()) << args.back();
  }
}

TEST(DailyCommand, VerifyProvesTheDaysInTheGameBesideTheTable) {
  std::string out, err;
  ASSERT_EQ(
      RunCli({"levels", "verify", "--to", "1", "--daily-from", "2027-01-04", "--daily-days", "2"}, out, err),
      0)
      << out << err;
  EXPECT_NE(out.find("daily challenge from 2027-01-04: 2 days, 2 in the band"), std::string::npos) << out;
  EXPECT_NE(out.find("; 0 problems\n"), std::string::npos) << out;
}

TEST(DailyCheckProblem, NamesWhatWentWrong) {
  DailyCheck c;
  c.daily.day = 20822;
  c.daily.inBand = true;
  c.daily.assessment.winnable = true;
  c.daily.assessment.fair = true;
  EXPECT_EQ(c.Problem(), "");
  c.replayed = true;
  c.replay.failed = true;
  c.replay.endFrame = 99;
  EXPECT_EQ(
      c.Problem(),
      "daily 2027-01-04: unwinnable: the solver's taps do not clear it in the game (a dot touched a dot at "
      "frame 99)");
  c.replayed = false;
  c.daily.inBand = false;
  c.daily.assessment.odds.clear[kDefaultPlayer] = 0.6;
  EXPECT_EQ(c.Problem(),
            "daily 2027-01-04: no candidate in the band: the closest clears 0.600 of first tries");
}

// A check plays a given day: the script of "duovex daily --script" clears it headless, the state file says
// the daily runs, and the record is saved.
TEST(DailyCommand, ItsScriptClearsTheDayHeadless) {
  support::TempDir dir;
  std::string out, err;
  ASSERT_EQ(
      RunCli({"daily", "--date", "2027-01-05", "--script", (dir.path() / "day.txt").string()}, out, err), 0)
      << err;
  const std::string script = support::ReadFileBytes(dir.path() / "day.txt");
  EXPECT_TRUE(
      script.starts_with("# daily challenge of 2027-01-05: run with --scene-value Daily.date=2027-01-05\n"
                         "0 daily\n"))
      << script;
  HeadlessOptions o;
  o.assetsDir = DUOVEX_ASSETS_DIR;
  o.dataDir = dir.path() / "data";
  o.script = dir.path() / "day.txt";
  o.stateOut = dir.path() / "state.json";
  o.logFile = dir.path() / "log.txt";
  o.frames = 1600;  // its taps end within 25 s of play
  o.sceneValues = {"Daily.date=2027-01-05"};
  std::ostringstream e;
  ASSERT_EQ(RunHeadless(o, e), 0);
  EXPECT_EQ(e.str(), "");
  const nlohmann::json state = nlohmann::json::parse(support::ReadFileBytes(dir.path() / "state.json"));
  EXPECT_EQ(state["screen"], "daily");
  EXPECT_EQ(state["ui"]["DailyResult/Backdrop/Window/Tries"]["text"], "Tries: 1");
  ASSERT_EQ(
      RunCli({"--data-dir", (dir.path() / "data").string(), "prefs", "get", "DailyLastCleared"}, out, err),
      0);
  EXPECT_EQ(out, "int 20823\n");
  const std::string log = support::ReadFileBytes(dir.path() / "log.txt");
  EXPECT_NE(log.find("daily_clear 2027-01-05 try 1"), std::string::npos);
}

}  // namespace
}  // namespace Vessik::Duovex
