// The bot clears the first fifty levels of the game's own table in a row, from a fresh data folder, and the
// log, the play events and the saved progress all tell the same story.
#include <gtest/gtest.h>

#include <sstream>

#include "app/command_line.hpp"
#include "app/run_cli.hpp"
#include "platform/store_temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

int Duovex(std::vector<std::string> args, std::string& out) {
  std::string err;
  const int code = testing::RunCli(std::move(args), out, err);
  out += err;
  return code;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(LevelsAutoplay, ClearsFiftyLevelsInARow) {
  duovex::testing::StoreTempDir dir;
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
  for (const std::string& line : Lines(duovex::testing::ReadFileBytes(log))) {
    if (line.rfind("关卡胜利", 0) == 0) passes.push_back(line);
    if (line.rfind("关卡失败", 0) == 0) fails.push_back(line);
  }
  EXPECT_TRUE(fails.empty()) << fails.front();
  ASSERT_EQ(passes.size(), 50u);
  for (int n = 1; n <= 50; ++n)
    EXPECT_EQ(passes[static_cast<std::size_t>(n - 1)], "关卡胜利" + std::to_string(n));

  std::vector<std::string> clears;
  for (const std::string& line :
       Lines(duovex::testing::ReadFileBytes(dir.path() / "data" / "events.jsonl"))) {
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

}  // namespace
}  // namespace Vessik::Duovex
