// The window's run logs: the current one and a few earlier runs, the oldest dropped.

#include "platform/local/run_logs.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.hpp"

namespace platform {
namespace {

// Starts several run logs in a row in a temporary folder, writes a different text to each path
// StartRunLog returns, and reads the files back to see which run ended up under which name. A file
// that cannot be opened reads as an empty string.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(RunLogsTest, KeepsTheLastRunsNewestFirst) {
  const support::TempDir temp;
  const std::filesystem::path dir = temp.path() / "state" / "duovex";
  for (int run = 1; run <= 5; ++run) {
    std::string error;
    // The 3 includes the current log: after five runs, 5, 4 and 3 remain.
    const std::filesystem::path log = platform::StartRunLog(dir, 3, error);
    ASSERT_EQ(log, dir / "duovex.log") << error;
    std::ofstream(log) << "run " << run;
  }
  EXPECT_EQ(Read(dir / "duovex.log"), "run 5");
  EXPECT_EQ(Read(dir / "duovex.1.log"), "run 4");
  EXPECT_EQ(Read(dir / "duovex.2.log"), "run 3");
  EXPECT_FALSE(std::filesystem::exists(dir / "duovex.3.log"));
}

TEST(RunLogsTest, AFolderThatCannotBeMadeIsAnError) {
  const support::TempDir temp;
  // A regular file stands where a parent folder is needed, so making the folder fails.
  std::ofstream(temp.path() / "file") << "not a folder";
  std::string error;
  EXPECT_TRUE(platform::StartRunLog(temp.path() / "file" / "duovex", 3, error).empty());
  EXPECT_NE(error.find("cannot make the log folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform
