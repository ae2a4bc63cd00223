// The bot clears the first fifty levels of the game's own table in a row, from a fresh data folder, and the
// log, the play events and the saved progress all tell the same story.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/desktop/command_line.hpp"
#include "support/run_cli.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

int Duovex(std::vector<std::string> args, std::string& out) {
  std::string err;
  const int code = support::RunCli(std::move(args), out, err);
  out += err;
  return code;
}

TEST(LevelsAutoplay, ClearsFiftyLevelsInARow) {
  support::TempDir dir;
  const std::string data = (dir.path() / "data").string();
  const std::string log = (dir.path() / "log.txt").string();
  std::string out;
  ASSERT_EQ(Duovex({"--headless", "--data-dir", data, "--autoplay", "--autoplay-levels", "50", "--frames",
                    "200000", "--log", log},
                   out),
            0)
      << out;

  std::vector<std::string> passes;
  std::vector<std::string> fails;
  for (const std::string& line : support::Lines(support::ReadFileBytes(log))) {
    if (line.rfind("关卡胜利", 0) == 0) passes.push_back(line);
    if (line.rfind("关卡失败", 0) == 0) fails.push_back(line);
  }
  EXPECT_TRUE(fails.empty()) << fails.front();
  ASSERT_EQ(passes.size(), 50u);
  for (int n = 1; n <= 50; ++n)
    EXPECT_EQ(passes[static_cast<std::size_t>(n - 1)], "关卡胜利" + std::to_string(n));

  std::vector<std::string> clears;
  for (const std::string& line :
       support::Lines(support::ReadFileBytes(dir.path() / "data" / "events.jsonl"))) {
    const std::size_t at = line.find("\"event\":\"level");
    if (at == std::string::npos) continue;
    const std::size_t start = at + 9;
    clears.push_back(line.substr(start, line.find('"', start) - start));
    EXPECT_EQ(line.find("\"event\":\"fail"), std::string::npos);
  }
  ASSERT_EQ(clears.size(), 50u);
  for (int n = 1; n <= 50; ++n)
    EXPECT_EQ(clears[static_cast<std::size_t>(n - 1)], "level" + std::to_string(n));

  ASSERT_EQ(Duovex({"--data-dir", data, "prefs", "get", "LEVEL_PLAYED"}, out), 0) << out;
  EXPECT_EQ(out, "int 51\n");
  ASSERT_EQ(Duovex({"--data-dir", data, "prefs", "get", "LEVEL"}, out), 0) << out;
  EXPECT_EQ(out, "int 51\n");
}

// With the default player's timing error the bot misses now and then and tries again; over the first hundred
// levels its tries agree with the model's prediction within the sampling error.
TEST(LevelsAutoplay, TriesWithATimingErrorMatchTheModel) {
  support::TempDir dir;
  const std::string log = (dir.path() / "log.txt").string();
  std::string out;
  ASSERT_EQ(
      Duovex({"--headless", "--data-dir", (dir.path() / "data").string(), "--autoplay", "--autoplay-levels",
              "100", "--autoplay-timing", "2", "--seed", "11", "--frames", "2000000", "--log", log},
             out),
      0)
      << out;
  std::string summary;
  for (const std::string& line : support::Lines(support::ReadFileBytes(log))) {
    if (line.rfind("autoplay: 100 levels cleared in ", 0) == 0) summary = line;
  }
  ASSERT_FALSE(summary.empty());
  int tries = 0, first = 0;
  double predicted = 0.0, spread = 0.0, predictedFirst = 0.0, spreadFirst = 0.0;
  ASSERT_EQ(std::sscanf(
                summary.c_str(),
                "autoplay: 100 levels cleared in %d tries (%*f clears per try), %d on the first try; with a "
                "timing error of 2.0 frames the model predicts %lf +- %lf tries (%*f clears per try) and "
                "%lf +- %lf first-try clears",
                &tries, &first, &predicted, &spread, &predictedFirst, &spreadFirst),
            6)
      << summary;
  EXPECT_LE(std::fabs(tries - predicted), 3.3 * spread + 1.0) << summary;
  EXPECT_LE(std::fabs(first - predictedFirst), 3.3 * spreadFirst + 1.0) << summary;
}

}  // namespace
}  // namespace Vessik::Duovex
