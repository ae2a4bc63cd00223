// The headless script language and the command line's errors and help.
#include "app/desktop/script.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/command_line.hpp"
#include "support/run_cli.hpp"
#include "support/scoped_environment.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

TEST(Script, ParsesActionsCommentsAndOrdersByFrame) {
  const ScriptParse p = ParseScript(
      "# a comment line\n"
      "\n"
      "120 tap  # trailing comment\n"
      "130 tap 0.92 0.04\n"
      "0 play\r\n"
      "\t60   press  Btn_Settings\n"
      "120 background\n"
      "121 foreground\n"
      "500 quit\n"
      "600 show Canvas/UnlockUI/Backdrop\n"
      "700 daily",
      "s.txt");
  ASSERT_EQ(p.error, "");
  ASSERT_EQ(p.steps.size(), 9u);
  EXPECT_EQ(p.steps[0].action, ScriptAction::Play);
  EXPECT_EQ(p.steps[0].line, 5);
  EXPECT_EQ(p.steps[1].action, ScriptAction::Press);
  EXPECT_EQ(p.steps[1].argument, "Btn_Settings");
  EXPECT_EQ(p.steps[2].action, ScriptAction::Tap);  // file order within frame 120
  EXPECT_EQ(p.steps[2].x, 0.5f) << "a plain tap is in the middle";
  EXPECT_EQ(p.steps[3].action, ScriptAction::Background);
  EXPECT_EQ(p.steps[5].action, ScriptAction::Tap);
  EXPECT_EQ(p.steps[5].x, 0.92f);
  EXPECT_EQ(p.steps[5].y, 0.04f);
  EXPECT_EQ(p.steps[6].action, ScriptAction::Quit);
  EXPECT_EQ(p.steps[6].frame, 500);
  EXPECT_EQ(p.steps[7].action, ScriptAction::Show);
  EXPECT_EQ(p.steps[7].argument, "Canvas/UnlockUI/Backdrop");
  EXPECT_EQ(p.steps[8].action, ScriptAction::Daily);
  EXPECT_TRUE(ParseScript("", "empty").steps.empty());
}

TEST(Script, AMalformedLineIsAnErrorNamingItAndKeepsNoSteps) {
  struct Case {
    const char* line;
    const char* mentions;
  };
  for (const Case c :
       {Case{"x tap", "'x'"}, Case{"-1 tap", "'-1'"}, Case{"12", "needs an action"},
        Case{"12 jump", "'jump'"}, Case{"12 press", "press"}, Case{"12 press A B", "press"},
        Case{"12 show", "show"}, Case{"12 daily 2027-01-04", "takes no argument"},
        Case{"12 tap twice", "tap"}, Case{"12 tap 0.5", "tap"}, Case{"12 tap 1.5 0.5", "0 to 1"},
        Case{"12 tap 0.5 -0.1", "0 to 1"}, Case{"12 tap x 0.5", "0 to 1"}, Case{"1.5 tap", "'1.5'"},
        Case{"99999999999999999999 tap", "frame"}}) {
    SCOPED_TRACE(c.line);
    const ScriptParse p = ParseScript(std::string("0 play\n10 tap\n") + c.line + "\n20 tap\n", "play.txt");
    EXPECT_TRUE(p.steps.empty());
    EXPECT_EQ(p.error.rfind("play.txt:3: ", 0), 0u) << p.error;
    EXPECT_NE(p.error.find(c.mentions), std::string::npos) << p.error;
  }
  EXPECT_NE(LoadScript("/nonexistent/script.txt").error.find("/nonexistent/script.txt"), std::string::npos);
}

TEST(CommandLine, UnknownFlagsAndBadValuesAreErrors) {
  std::string out, err;
  EXPECT_NE(support::RunCli({"--headless", "--bogus"}, out, err), 0);
  EXPECT_NE((out + err).find("--bogus"), std::string::npos);
  EXPECT_NE(support::RunCli({"--headless", "--frames", "-5"}, out, err), 0);
  EXPECT_NE(support::RunCli({"--headless", "--script", "/nonexistent/script.txt"}, out, err), 0);
  EXPECT_NE(support::RunCli({"--headless", "--frames"}, out, err), 0);
}

TEST(CommandLine, ABadNumberIsNamedInOneShortLine) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--headless", "--frames", "-1"}, "'-1' is not a whole number of 0 or more"},
      {{"--headless", "--autoplay-levels", "2.5"}, "'2.5' is not a whole number of 0 or more"},
      {{"levels", "solve", "0"}, "'0' is not a whole number of 1 or more"},
      {{"levels", "verify", "--from", "abc"}, "'abc' is not a whole number of 1 or more"},
      {{"levels", "export-data", "--to", "-3"}, "'-3' is not a whole number of 1 or more"},
      {{"--screenshot", "x.png", "--size", "390x844junk"}, "--size wants WIDTHxHEIGHT"},
      {{"--headless", "--size", "0x844"}, "--size wants WIDTHxHEIGHT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[c.args.size() - 1]);
    std::string out, err;
    EXPECT_EQ(support::RunCli(c.args, out, err), 2);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_LT(err.find('\n'), 120u) << "the error is one short line: " << err;
  }
}

// An option the run has no use for is refused before anything starts, not dropped without a word.
TEST(CommandLine, AnOptionOfAnotherKindOfRunIsAnError) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--state-out", "state.json"}, "--state-out belongs to a --headless run"},
      {{"--trace"}, "--trace belongs to a --headless run"},
      {{"--screenshot", "x.png", "--autoplay-timing", "2"}, "--autoplay-timing belongs to a --headless run"},
      {{"--size", "390x844"}, "--size sets the screen of --headless or --screenshot"},
      {{"--headless", "--frame-stats", "stats.tsv"}, "--frame-stats counts the frames of the window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    std::string out, err;
    EXPECT_EQ(support::RunCli(c.args, out, err), 2);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  }
}

// The window plays a script on the frames it runs, its presses through the pointer (a press at the menu's
// play control while the menu is still coming in finds it off the screen), and refuses a bad one at once.
TEST(CommandLine, TheWindowPlaysAScriptAndRefusesABadOne) {
  support::TempDir dir;
  support::ScopedEnvironment env;
  env.Set("SDL_VIDEODRIVER", "dummy");
  env.Set("SDL_AUDIODRIVER", "none");  // no device: the window leaves none open for the exit (see MixerAudio)
  const std::string bad = (dir.path() / "bad.txt").string();
  std::ofstream(bad) << "0 play\n5 jump\n";
  const std::string good = (dir.path() / "good.txt").string();
  std::ofstream(good) << "1 press MainUI/BtnStart\n3 quit\n";
  const std::string data = (dir.path() / "data").string();
  const std::string log = (dir.path() / "log.txt").string();
  std::string out, err;
  EXPECT_EQ(support::RunCli({"--script", bad, "--data-dir", data, "--log", log}, out, err), 2);
  EXPECT_NE(err.find("bad.txt:2: unknown action 'jump'"), std::string::npos) << err;
  ASSERT_EQ(support::RunCli({"--script", good, "--data-dir", data, "--log", log}, out, err), 0) << err;
  EXPECT_NE(err.find("script line 1: press: 'MainUI/Bottom/SlotStart/BtnStart' is off the screen"),
            std::string::npos)
      << err;
  EXPECT_NE(support::ReadFileBytes(log).find("first frame presented"), std::string::npos);
}

TEST(CommandLine, HelpDocumentsEveryOptionAndThePrefsTool) {
  std::string out, err;
  ASSERT_EQ(support::RunCli({"--help"}, out, err), 0);
  for (const char* word :
       {"--headless", "--data-dir",    "--seed",         "--frames",   "--script", "--state-out",
        "--log",      "--scene-value", "--trace",        "--assets",   "prefs",    "tap",
        "play",       "press",         "background",     "foreground", "quit",     "speed",
        "tmp_level",  "Level",         "Effects.enabled"}) {
    EXPECT_NE(out.find(word), std::string::npos) << word;
  }
  ASSERT_EQ(support::RunCli({"prefs", "--help"}, out, err), 0);
  for (const char* word : {"list", "get KEY", "set", "--text", "unset KEY"}) {
    EXPECT_NE(out.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace Vessik::Duovex
