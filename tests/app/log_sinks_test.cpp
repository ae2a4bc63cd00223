// The debug log's file: lines are written in blocks, and none is lost at a flush or when the sinks go.

#include <gtest/gtest.h>

#include <string>

#include "app/log_sinks.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

using support::ReadFileBytes;

TEST(LogSinksTest, LinesReachTheFileAtAFlushAndWhenTheSinksGo) {
  support::TempDir dir;
  const std::filesystem::path file = dir.path() / "log.txt";
  engine::Log log;
  const long long frame = 7;
  {
    Vessik::Duovex::LogSinks sinks(log, &frame);
    ASSERT_TRUE(sinks.Route(file));
    log.Write("***** CreateGame *****");
    sinks.FlushIfDue();
    EXPECT_EQ(ReadFileBytes(file), "") << "a line younger than a second waits for more";
    sinks.Flush();
    EXPECT_EQ(ReadFileBytes(file), "7\t***** CreateGame *****\n");
    log.WriteError("an error line");
  }
  EXPECT_EQ(ReadFileBytes(file), "7\t***** CreateGame *****\n7\tan error line\n");
  log.Write("after the sinks went");  // reaches no file and no freed sink
}

}  // namespace
}  // namespace Vessik::Duovex
