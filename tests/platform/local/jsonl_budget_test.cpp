// The event files never take the room the saved progress needs, and never hold a broken line: they stay
// within their share of the disk, wait while the disk keeps too little free, give way to the progress, mend a
// line cut off by a crash, refuse anything but a regular file, and say why they fail once.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.hpp"
#include "platform/local/jsonl_analytics.hpp"
#include "support/file_size_limit.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using platform::DiskSpace;
using platform::JsonlAnalytics;
using support::ReadFileBytes;

// Every line of the file is a whole event.
void ExpectWholeLines(const fs::path& file) {
  const std::string text = ReadFileBytes(file);
  // The empty check comes first because back() on an empty string is undefined. A failed ASSERT
  // leaves only this helper; the calling test goes on.
  ASSERT_TRUE(text.empty() || text.back() == '\n') << file;
  for (const std::string& line : support::Lines(text))
    EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
}

// file_size throws for a missing file, so one that was never made, or was dropped, counts as zero
// bytes.
std::uintmax_t SizeOrZero(const fs::path& file) { return fs::exists(file) ? fs::file_size(file) : 0; }

class EventBudget : public ::testing::Test {
 protected:
  platform::DiskProbe Probe() {
    // Captures the fixture, not a copy of `disk`, so a test can change `disk.available` midway and
    // the next probe sees it.
    return [this](const fs::path&) { return std::optional<DiskSpace>(disk); };
  }
  support::TempDir dir;
  const fs::path file = dir.path() / "events.jsonl";
  // The first figure sets the files' share: 400 KiB allow 100 KiB in all. The second, the free
  // space, is 100 MiB, so it holds nothing back until a test lowers it.
  DiskSpace disk{400 * 1024, 100 << 20};
  engine::Log log;
  engine::LogCapture capture{log};
};

TEST_F(EventBudget, TheFilesTogetherStayWithinTheirShareOfTheDisk) {
  {
    JsonlAnalytics events(file, &log, {}, Probe());
    EXPECT_EQ(events.rotateBytes(), 25u * 1024);  // a quarter of 400 KiB, in four files
    // Even a bare {"event":"level4999"} with its newline takes 22 bytes, so 5000 events come to
    // more than the 102,400 bytes allowed and the oldest must go.
    for (int i = 0; i < 5000; ++i) {
      ASSERT_TRUE(events.LogEvent("level" + std::to_string(i), "level", 1.0));
      if (i % 100 == 0) events.Flush();
    }
  }
  std::uintmax_t total = SizeOrZero(file);
  for (int n = 1; n <= JsonlAnalytics::kKeptFiles; ++n) {
    const fs::path rotated = file.string() + "." + std::to_string(n);
    EXPECT_LE(SizeOrZero(rotated), 25u * 1024) << rotated;
    total += SizeOrZero(rotated);
  }
  EXPECT_LE(total, 100u * 1024);
  EXPECT_NE(ReadFileBytes(file).find("\"level4999\""), std::string::npos);
  EXPECT_TRUE(capture.errors().empty());
}

TEST_F(EventBudget, EventsWaitWhileTheDiskIsShortAndSaySoOnce) {
  JsonlAnalytics events(file, &log, {}, Probe());
  disk.available = 200 * 1024;                           // below the progress's reserve
  EXPECT_TRUE(events.LogEvent("start0", "start", 1.0));  // the disk is asked at the write
  events.Flush();
  for (int i = 1; i < 100; ++i) {
    // False here means the event could not go to the file yet, not that it is lost: all of them
    // turn up once there is room.
    EXPECT_FALSE(events.LogEvent("start" + std::to_string(i), "start", 1.0));
    events.Flush();
  }
  EXPECT_EQ(SizeOrZero(file), 0u);
  ASSERT_EQ(capture.errors().size(), 1u);
  EXPECT_NE(capture.errors().front().find("the disk is nearly full (200 KiB free"), std::string::npos)
      << capture.errors().front();
  disk.available = 100 << 20;
  events.Flush();  // the events that waited are written
  EXPECT_TRUE(events.LogEvent("start100", "start", 1.0));
  events.Flush();
  // The 100 events from start0 to start99 that waited, and start100.
  EXPECT_EQ(support::Lines(ReadFileBytes(file)).size(), 101u);
  // The notice that writing works again goes out as an error line too, hence two.
  ASSERT_EQ(capture.errors().size(), 2u);
  EXPECT_NE(capture.errors().back().find("written again"), std::string::npos) << capture.errors().back();
}

TEST_F(EventBudget, TheOldestEventsMakeRoomForTheProgress) {
  for (int n = 1; n <= JsonlAnalytics::kKeptFiles; ++n)
    support::WriteFileBytes(file.string() + "." + std::to_string(n), "{}\n");
  support::WriteFileBytes(file, "{}\n");
  JsonlAnalytics events(file, &log, {}, Probe());
  // The highest number is the oldest file, so it goes first and the next lower one must still be
  // there. At n == 1 no rotated file is left to look for, as the current one has no number.
  for (int n = JsonlAnalytics::kKeptFiles; n >= 1; --n) {
    ASSERT_TRUE(events.DropOldestFile());
    EXPECT_FALSE(fs::exists(file.string() + "." + std::to_string(n)));
    EXPECT_TRUE(fs::exists(file.string() + "." + std::to_string(n - 1)) || n == 1);
  }
  // With the rotated files gone, the current file is emptied as the last resort; after that there
  // is nothing to give and the call returns false.
  EXPECT_TRUE(events.DropOldestFile());
  EXPECT_EQ(SizeOrZero(file), 0u);
  EXPECT_FALSE(events.DropOldestFile());
  // One line for each successful drop: three rotated files and the current one. The call that
  // returned false adds none.
  EXPECT_EQ(capture.errors().size(), 4u);
}

TEST_F(EventBudget, ALineCutOffByACrashIsRemovedBeforeTheNextOne) {
  support::WriteFileBytes(file, "{\"event\":\"start1\"}\n{\"event\":\"lev");
  {
    JsonlAnalytics events(file, &log, {}, Probe());
    ASSERT_TRUE(events.LogEvent("level1", "level", 1.0));
  }
  ExpectWholeLines(file);
  // The whole start1 line and the new level1; the tail without a newline is gone, not joined to
  // the new event.
  EXPECT_EQ(support::Lines(ReadFileBytes(file)).size(), 2u);
}

TEST_F(EventBudget, AWriteThatFailsLeavesNoCutOffLineAndSaysWhyOnce) {
  support::WriteFileBytes(file, "{\"event\":\"start1\"}\n");
  JsonlAnalytics events(file, &log, {}, Probe());
  {
    support::FileSizeLimit full(1000);  // the file may not grow past 1000 bytes
    // These 50 lines need at least 990 bytes; with the 19 already there they pass the limit, so
    // the block cannot be written whole.
    for (int i = 0; i < 50; ++i) events.LogEvent("level" + std::to_string(i), "level", 1.0);
    events.Flush();
    events.LogEvent("level50", "level", 1.0);
    events.Flush();
    ExpectWholeLines(file);
    // Back to the length of the start1 line alone: whatever part of the block got in was cut off
    // again.
    EXPECT_EQ(SizeOrZero(file), 19u);
  }
  ASSERT_EQ(capture.errors().size(), 1u);
  EXPECT_NE(capture.errors().front().find("File too large"), std::string::npos) << capture.errors().front();
  events.Flush();
  ExpectWholeLines(file);
  // Once the limit is lifted, the flush writes what was held back: start1 and the 51 events level0
  // to level50.
  EXPECT_EQ(support::Lines(ReadFileBytes(file)).size(), 52u);
  EXPECT_EQ(capture.errors().size(), 2u);
}

TEST_F(EventBudget, AnythingButARegularFileIsRefusedAtOnceWithOneLine) {
  // A plain open of a FIFO for writing blocks until a reader comes, and none does here, so the
  // service must refuse it without waiting.
  ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
  const fs::path full = dir.path() / "full.jsonl";
  // On Linux, /dev/full is a device that fails each write as if the disk were full. The link gives
  // it an ordinary name, so the type has to be judged by what the link leads to.
  fs::create_symlink("/dev/full", full);
  for (const fs::path& name : {file, full}) {
    SCOPED_TRACE(name.string());
    // The capture is shared by both rounds; without this the second would count the first one's
    // line.
    capture.Clear();
    JsonlAnalytics events(name, &log, {}, Probe());
    EXPECT_FALSE(events.isOpen());
    EXPECT_FALSE(events.LogEvent("start1", "start", 1.0));
    events.Flush();
    EXPECT_EQ(capture.errors().size(), 1u);
  }
}

}  // namespace
