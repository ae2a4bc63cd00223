// events.jsonl is rotated before it grows without end: the current file stays under its limit and only the
// last few rotated files are kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/local/jsonl_analytics.hpp"
#include "support/temp_dir.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(JsonlRotation, KeepsTheLastFewFilesEachUnderTheLimit) {
  support::TempDir dir;
  const fs::path file = dir.path() / "events.jsonl";
  constexpr std::uintmax_t kLimit = 2000;
  {
    std::ofstream(file) << std::string(1500, 'x') << "\n";  // an earlier run's events count towards the limit
    // Four files of kLimit each: the current one and the rotated ones.
    const platform::EventBudget budget{kLimit * (platform::JsonlAnalytics::kKeptFiles + 1), 1.0, 0};
    platform::JsonlAnalytics analytics(file, nullptr, budget);
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(analytics.LogEvent("level" + std::to_string(i), "", 0.0));
  }
  for (int n = 1; n <= platform::JsonlAnalytics::kKeptFiles; ++n) {
    const fs::path rotated = file.string() + "." + std::to_string(n);
    ASSERT_TRUE(fs::exists(rotated)) << rotated;
    EXPECT_LE(fs::file_size(rotated), kLimit);
  }
  EXPECT_FALSE(fs::exists(file.string() + "." + std::to_string(platform::JsonlAnalytics::kKeptFiles + 1)));
  EXPECT_LE(fs::file_size(file), kLimit);
  const std::string last = support::ReadFileBytes(file);
  EXPECT_NE(last.find("\"event\":\"level199\""), std::string::npos) << "the newest events are in the file";
}

}  // namespace
}  // namespace platform
