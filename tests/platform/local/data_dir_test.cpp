// Which data folder the XDG rules pick.

#include "platform/local/data_dir.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace platform {
namespace {

// Checks the pure functions that pick the data and state folders from two strings, without
// touching the environment or the disk. An absolute XDG value wins and gets the game's folder
// appended; a null, empty or relative one falls back to the home folder, and if that is not
// absolute either the result is nullopt.
struct DataDirCase {
  const char* xdgDataHome;
  const char* home;
  std::optional<std::filesystem::path> expected;
};

class DataDirTest : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(DataDirTest, FollowsTheXdgRules) {
  const auto& c = GetParam();
  EXPECT_EQ(platform::DataDirFrom(c.xdgDataHome, c.home), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, DataDirTest,
    ::testing::Values(
        DataDirCase{"/data", "/home/ann", "/data/duovex"},
        DataDirCase{nullptr, "/home/ann", "/home/ann/.local/share/duovex"},
        DataDirCase{"", "/home/ann", "/home/ann/.local/share/duovex"},
        // A relative XDG_DATA_HOME is to be ignored, not resolved against the working directory.
        DataDirCase{"relative/data", "/home/ann", "/home/ann/.local/share/duovex"},
        DataDirCase{"relative/data", "relative-home", std::nullopt}, DataDirCase{nullptr, "", std::nullopt},
        DataDirCase{nullptr, nullptr, std::nullopt}));

// The fallback differs from the data folder's: .local/state instead of .local/share. Two relative
// inputs again leave no folder to use.
TEST(StateDirTest, FollowsTheSameRulesUnderState) {
  EXPECT_EQ(platform::StateDirFrom("/state", "/home/ann"), std::filesystem::path("/state/duovex"));
  EXPECT_EQ(platform::StateDirFrom(nullptr, "/home/ann"),
            std::filesystem::path("/home/ann/.local/state/duovex"));
  EXPECT_EQ(platform::StateDirFrom("relative", "relative"), std::nullopt);
}

}  // namespace
}  // namespace platform
