// "duovex levels report": the SVG plot and the table of measures.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app/desktop/levels_command.hpp"
#include "game/solver/level_table_writer.hpp"
#include "support/level_builder.hpp"
#include "support/levels_fixtures.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

using support::LevelBuilder;

// Runs the report command on a small table written to a temporary folder, then checks the SVG and
// TSV it leaves there as plain text. Count does most of the checking: the number of times a tag,
// comma or newline occurs stands for the number of curves, points or rows.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
  // twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(LevelsReport, PlotsEveryLevelAndMarksTheFailingOnes) {
  support::TempDir dir;
  std::vector<Level> levels;
  // Turn falls from 7.5 at level 1 to 5.5 at level 5 while the first Top and Bottom arguments rise
  // together from 1 to 5.
  for (int n = 1; n <= 5; ++n)
    levels.push_back(
        LevelBuilder().Number(n).Turn(8.0f - 0.5f * n).Ease(1).Loop(2).Top(n, 1).Bottom(n, 1).Build());
  levels.push_back(
      LevelBuilder().Number(6).Turn(8.0f).Ease(1).Loop(0).Top(1, 14).Bottom(1, 0).Build());  // unfair
  support::WriteFileBytes(dir.path() / "t.tsv", FormatLevelTable(levels));
  const std::string svgFile = (dir.path() / "plot.svg").string();
  const std::string tsvFile = (dir.path() / "measures.tsv").string();
  std::ostringstream out, err;
  // The command must return 0 even though level 6 is unfair: the report marks such a level and
  // still succeeds.
  ASSERT_EQ(RunLevelsCommand(
                {"report", "--svg", svgFile, "--tsv", tsvFile, "--table", (dir.path() / "t.tsv").string()},
                {DUOVEX_ASSETS_DIR, {}}, out, err),
            0)
      << err.str();
  EXPECT_NE(out.str().find("wrote " + svgFile + ": levels 1-6"), std::string::npos);

  const std::string svg = support::ReadFileBytes(svgFile);
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_NE(svg.find("</svg>\n"), std::string::npos);
  // Difficulty, narrowest window, bound; then clear rate and tries of each of the three players.
  EXPECT_EQ(Count(svg, "<polyline"), 9u);
  // Excluding ">" keeps a match inside one tag. The regex is a named variable because the iterator
  // keeps a pointer to it.
  const std::regex polyline("<polyline[^>]* points=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), polyline); it != std::sregex_iterator(); ++it) {
    EXPECT_EQ(Count((*it)[1].str(), ","), levels.size());  // one x,y pair per level
  }
  // One circle for six levels means that levels 1 to 5 are left unmarked.
  EXPECT_EQ(Count(svg, "<circle"), 1u);
  EXPECT_NE(svg.find("<title>level 6: unfair"), std::string::npos);

  const std::string tsv = support::ReadFileBytes(tsvFile);
  EXPECT_EQ(tsv.rfind("level\ttarget\tdifficulty\t", 0), 0u);
  EXPECT_NE(tsv.find("\tclear_p1\tclear_p2\tclear_p3\ttries_p1\ttries_p2\ttries_p3\n"), std::string::npos);
  // A header and one row per level, each ending in a newline: 7 for the six levels.
  EXPECT_EQ(Count(tsv, "\n"), levels.size() + 1);
}

}  // namespace
}  // namespace Vessik::Duovex
