// A window's report of its frames: which frames are late, what of them reaches the log, and the file of
// every frame's figures.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/frame_report.hpp"
#include "engine/core/log.hpp"
#include "support/temp_dir.hpp"

namespace {

using Vessik::Duovex::FrameReport;
using Vessik::Duovex::FrameTiming;

// The checks bracket a limit of one and a half display periods: at 60 frames a second a period is
// 16.67 ms, so the limit is 25.0 ms, between the 24.9 and 25.1 tried here. At 30 it is 50 ms,
// which leaves 34.0 on time.
TEST(FrameReport, AFrameIsLateWhenADisplayWouldShowThePictureBeforeTwice) {
  EXPECT_FALSE(FrameReport::IsLate(0.0, 60)) << "the first frame";
  EXPECT_FALSE(FrameReport::IsLate(16.7, 60));
  EXPECT_FALSE(FrameReport::IsLate(24.9, 60)) << "a late wake-up within the next period";
  EXPECT_TRUE(FrameReport::IsLate(25.1, 60));
  EXPECT_TRUE(FrameReport::IsLate(34.0, 60));
  EXPECT_FALSE(FrameReport::IsLate(34.0, 30));
}

TEST(FrameReport, LogsTheFirstLateFramesEachThenACountAndASummary) {
  engine::Log log;
  engine::LogCapture capture(log);
  {
    // The summary is logged when the report is destroyed, so this block must close before the
    // captured lines are counted.
    FrameReport report(log);
    const platform::FrameStats stats;
    // Just enough late frames to use up the single lines and fill one count line. Even frames take
    // 40.0 ms and are late, so half of the 220 frames count; the summary text expected below holds
    // these totals and must follow the two constants.
    const int lateFrames = FrameReport::kLoggedLateFrames + FrameReport::kLateFramesPerLine;
    for (int i = 0; i < 2 * lateFrames; ++i)
      report.EndFrame(i, stats, {true, 2.0, i % 2 == 0 ? 40.0 : 16.7, 60});
    EXPECT_EQ(report.lateFrames(), lateFrames);
  }
  int each = 0;
  int counts = 0;
  for (const std::string& line : capture.lines()) {
    // The space after "frame" keeps the count lines, which say "late frames", out of this tally.
    if (line.rfind("late frame ", 0) == 0) ++each;
    if (line.find(" late frames in ") != std::string::npos) ++counts;
  }
  EXPECT_EQ(each, FrameReport::kLoggedLateFrames);
  EXPECT_EQ(counts, 1);
  EXPECT_TRUE(capture.Contains("late frame 0: 40.0 ms after the frame before, at 60 frames a second"));
  EXPECT_TRUE(capture.Contains("frames: 220, late: 110 (longest 40.0 ms from one frame to the next)"))
      << "the summary when the report ends";
}

TEST(FrameReport, WritesAHeaderAndALinePerFrame) {
  support::TempDir dir;
  const auto file = dir.path() / "frames.tsv";
  engine::Log log;
  std::string error;
  {
    FrameReport report(log);
    ASSERT_TRUE(report.WriteTo(file, error)) << error;
    EXPECT_TRUE(report.countsFrames());
    platform::FrameStats stats;
    stats.calls = 16;
    stats.batches = 12;
    stats.triangles = 900;
    // Areas are written as multiples of the target's area: 1250 / 1000 gives 1.2500 and 125 / 1000
    // gives 0.1250.
    stats.covered = 1.25 * 1000;
    stats.blended = 0.125 * 1000;
    stats.targetArea = 1000;
    report.EndFrame(0, stats, {true, 1.5, 0.0, 60});
    // An undrawn frame still gets its row, with zeros for the default statistics, and counts as
    // late because 30.0 ms is over the limit.
    report.EndFrame(1, {}, {false, 0.25, 30.0, 60});
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "frame\tdrawn\tcalls\tbatches\ttriangles\tcovered_screens\tblended_screens\twork_ms\tinterval_"
            "ms\tlate\n"
            "0\t1\t16\t12\t900\t1.2500\t0.1250\t1.500\t0.000\t0\n"
            "1\t0\t0\t0\t0\t0.0000\t0.0000\t0.250\t30.000\t1\n");

  FrameReport unwritable(log);
  EXPECT_FALSE(unwritable.WriteTo(dir.path() / "no-such-folder" / "frames.tsv", error));
  EXPECT_NE(error.find("cannot write the frame statistics file"), std::string::npos) << error;
}

}  // namespace
