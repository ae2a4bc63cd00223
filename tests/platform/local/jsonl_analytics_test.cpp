// The desktop analytics file: events are written in blocks, and none is lost at a flush or when the
// service goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/local/jsonl_analytics.hpp"
#include "support/temp_dir.hpp"

namespace platform {
namespace {

using support::ReadFileBytes;

TEST(JsonlAnalyticsTest, EventsReachTheFileAtAFlushAndWhenTheServiceGoes) {
  support::TempDir dir;
  const std::filesystem::path file = dir.path() / "events.jsonl";
  {
    platform::JsonlAnalytics analytics(file);
    ASSERT_TRUE(analytics.LogEvent("start", "level", 1));
    EXPECT_EQ(ReadFileBytes(file), "") << "one line is not worth a write of its own";
    analytics.Flush();
    EXPECT_NE(ReadFileBytes(file).find("\"event\":\"start\""), std::string::npos);
    ASSERT_TRUE(analytics.LogEvent("level", "level", 1));
  }
  const std::string text = ReadFileBytes(file);
  EXPECT_NE(text.find("\"event\":\"level\""), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

}  // namespace
}  // namespace platform
