// "duovex levels verify": the lines it prints and its exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/desktop/levels_command.hpp"
#include "app/desktop/levels_verify.hpp"
#include "game/solver/level_table_writer.hpp"
#include "support/level_builder.hpp"
#include "support/levels_fixtures.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

using support::LevelBuilder;

// Runs the levels command in process on tables written to a temporary folder, then checks its exit
// code and the text it leaves in two string streams. Table turns built levels into a file, and Run
// empties both streams before it calls the command, so assertions see the latest call alone. The
// three prepared levels give a passing, an unfair and an unwinnable row. The last test needs no
// fixture: it fills a LevelCheck by hand and reads the sentence Problem makes of it.
class LevelsVerify : public ::testing::Test {
 protected:
  // Writes a table of `levels` and returns its path.
  std::string Table(const std::string& name, const std::vector<Level>& levels) {
    const std::filesystem::path file = dir.path() / name;
    support::WriteFileBytes(file, FormatLevelTable(levels));
    return file.string();
  }

  // The daily challenge's days are left out unless asked for: they have tests of their own.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    // The emptiness test has to come first: the usage test passes an empty list, and front() on an
    // empty vector is undefined.
    if (!args.empty() && args.front() == "verify" &&
        std::find(args.begin(), args.end(), "--daily-days") == args.end()) {
      args.insert(args.end(), {"--daily-days", "0"});
    }
    return RunLevelsCommand(args, {DUOVEX_ASSETS_DIR, {}}, out, err);
  }

  support::TempDir dir;
  std::ostringstream out;
  std::ostringstream err;
  // The three carry the numbers 1, 2 and 3, so a table of roomy, tight, full in that order is
  // numbered from 1, and the messages about tight and full name levels 2 and 3.
  const Level roomy = LevelBuilder().Number(1).Turn(8.0f).Ease(1).Loop(2).Top(3, 1).Bottom(3, 1).Build();
  const Level tight =
      LevelBuilder().Number(2).Turn(8.0f).Ease(1).Loop(0).Top(1, 14).Bottom(1, 0).Build();  // gaps of a frame
                                                                                            // or two
  const Level full =
      LevelBuilder().Number(3).Turn(8.0f).Ease(1).Loop(0).Top(1, 15).Bottom(1, 0).Build();  // no gap at all
};

TEST_F(LevelsVerify, ExitCodesAndLinesPerFailingLevel) {
  const std::string good =
      Table("good.tsv",
            {roomy, LevelBuilder().Number(2).Turn(7.0f).Ease(4).Loop(1).Top(4, 2).Bottom(4, 2).Build()});
  const std::string mixed = Table("mixed.tsv", {roomy, tight, full});
  // One failing level inside the checked range is enough for exit code 1; the same mixed table cut
  // down to level 1 gives 0. The texts are matched as substrings, and "level 1:" cannot match the
  // summary "levels 1-3:", where an s follows "level".
  const struct {
    std::vector<std::string> args;
    int code;
    std::vector<std::string> lines;  // each must appear in the output
    std::vector<std::string> absent;
  } cases[] = {
      {{"verify", "--table", good}, 0, {"levels 1-2: 2 checked, 0 unwinnable, 0 unfair ("}, {"level 1:"}},
      {{"verify", "--table", mixed},
       1,
       {"level 2: unfair: narrowest window ", "needs 12\n",
        "level 3: unwinnable: the solver finds no taps that clear it\n",
        "levels 1-3: 3 checked, 1 unwinnable, 1 unfair ("},
       {"level 1:"}},
      {{"verify", "--table", mixed, "--from", "2", "--to", "2", "--jobs", "1"},
       1,
       {"level 2: unfair", "levels 2-2: 1 checked, 0 unwinnable, 1 unfair (", "1 thread)"},
       {"level 3:"}},
      {{"verify", "--table", mixed, "--to", "1"}, 0, {"levels 1-1: 1 checked"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(Run(c.args), c.code) << out.str() << err.str();
    for (const std::string& line : c.lines) EXPECT_NE(out.str().find(line), std::string::npos) << out.str();
    for (const std::string& line : c.absent) EXPECT_EQ(out.str().find(line), std::string::npos) << out.str();
  }
}

TEST_F(LevelsVerify, UsageAndFileErrorsExitWithTwo) {
  const std::string table = Table("one.tsv", {roomy});
  // These expect 2, not the 1 of a failing level. The table holds level 1 alone, so --to 5 runs
  // past its end and --from 0 starts before it.
  const std::vector<std::vector<std::string>> cases = {
      {"verify", "--table", (dir.path() / "missing.tsv").string()},
      {"verify", "--table", table, "--to", "5"},
      {"verify", "--table", table, "--from", "0"},
      {"verify", "--table", table, "--scene-value", "nonsense=1"},
      {"verify", "--frobnicate"},
      {},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.empty() ? "no subcommand" : args.back());
    EXPECT_EQ(Run(args), 2);
  }
}

TEST_F(LevelsVerify, ThreadsChangeNothingButTheSpeed) {
  std::vector<Level> levels;
  // Rows 4, 8 and 12 are tight, so there are failure lines to compare. The others vary with n: for
  // n = 5 the turn is 7.0, the ease 5, the loop 2 and the top 3, 1.
  for (int n = 1; n <= 12; ++n)
    levels.push_back(n % 4 == 0 ? tight
                                : LevelBuilder()
                                      .Number(n)
                                      .Turn(6.0f + 0.2f * n)
                                      .Ease(n % 8)
                                      .Loop(n % 3)
                                      .Ratios(1.0f, 0.9f)
                                      .Top(2 + n % 4, n % 4)
                                      .Bottom(3, 2)
                                      .Build());
  // The copies of tight still carry number 2, so every level is renumbered to its row; the one at
  // index 3 becomes level 4, which the last check looks for.
  for (int n = 1; n <= 12; ++n) levels[static_cast<std::size_t>(n - 1)].levelNumber = n;
  const std::string table = Table("twelve.tsv", levels);
  // The summary names the thread count, which differs between the two runs, so it is cut off
  // before comparing.
  const auto linesBeforeSummary = [](const std::string& text) {
    return text.substr(0, text.rfind("levels 1-12"));
  };
  Run({"verify", "--table", table, "--jobs", "1"});
  // Copied out now because the next Run empties the stream.
  const std::string one = linesBeforeSummary(out.str());
  Run({"verify", "--table", table, "--jobs", "2"});
  EXPECT_EQ(linesBeforeSummary(out.str()), one);
  // Without this, two runs that both printed no failure would pass as equal.
  EXPECT_NE(one.find("level 4: unfair"), std::string::npos);
}

// A level whose taps clear it in the model but not in the game is reported as unwinnable, with the frame
// of the failure.
TEST(LevelCheckProblem, NamesWhatWentWrong) {
  LevelCheck c;
  c.level = 7;
  c.assessment.winnable = true;
  c.assessment.fair = true;
  c.assessment.solution.taps = {10, 30};
  EXPECT_EQ(c.Problem(), "");
  // Up to here a winnable and fair assessment was enough for an empty message; from here the
  // replay's result counts too.
  c.replayed = true;
  c.replay.failed = true;
  c.replay.endFrame = 88;
  EXPECT_EQ(c.Problem(),
            "level 7: unwinnable: the solver's 2 taps do not clear it in the game (a dot touched a dot at "
            "frame 88)");
  // A replay that did not fail but did not clear the level either is still a problem, told by its
  // shots instead of its end frame.
  c.replay.failed = false;
  c.replay.shots = 1;
  EXPECT_EQ(
      c.Problem(),
      "level 7: unwinnable: the solver's 2 taps do not clear it in the game (not cleared after 1 shots)");
  // assessment.winnable is still true, so this holds only if winnable() takes the replay into
  // account.
  EXPECT_FALSE(c.winnable());
}

}  // namespace
}  // namespace Vessik::Duovex
