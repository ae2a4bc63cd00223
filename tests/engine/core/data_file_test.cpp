// Reading a data file whole: a regular file is read, anything else of its name is refused at once with a
// reason (a FIFO would block the opening for ever), and a file past the cap is refused.

#include "engine/core/data_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

TEST(DataFile, OnlyARegularFileWithinTheCapIsRead) {
  support::TempDir dir;
  support::WriteFileBytes(dir.path() / "plain", "abc\ndef");
  support::WriteFileBytes(dir.path() / "large", std::string(100, 'x'));
  ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
  fs::create_directory(dir.path() / "folder");
  struct Case {
    fs::path file;
    const char* error;  // empty: read
  };
  const Case cases[] = {
      {dir.path() / "plain", ""},
      {dir.path() / "fifo", "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
      {dir.path() / "folder", "is a folder, not a file"},
      {dir.path() / "large", "is larger than 64 bytes"},
      {dir.path() / "absent", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    std::string error;
    const auto text = engine::ReadDataFile(c.file, error, 64);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(text.has_value(), std::string(c.error).empty());
  }
  std::string error;
  EXPECT_EQ(engine::ReadDataFile(dir.path() / "plain", error), "abc\ndef");
}

}  // namespace
