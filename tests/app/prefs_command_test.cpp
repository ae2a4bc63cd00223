// `duovex prefs`: outputs, exit codes and what reaches the store file.

#include "app/desktop/prefs_command.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

// Runs the prefs subcommands in process on a temporary folder and checks the exit code, both
// output streams and what the store holds afterwards. Run uses fresh streams for each call and
// returns them in a Result. The calls of a test share just the folder, so what one sets another
// can read. Reopen goes round the command and opens the same folder as a store, to show that a
// change reached the disk.
struct Result {
  int code;
  std::string out;
  std::string err;
};

class PrefsCommandTest : public ::testing::Test {
 protected:
  Result Run(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = Vessik::Duovex::RunPrefsCommand(args, dir_.path(), out, err);
    return {code, out.str(), err.str()};
  }
  // What the game would find at its next start.
  std::unique_ptr<platform::SqliteStore> Reopen() { return platform::SqliteStore::Open(dir_.path(), log_); }

  support::TempDir dir_;
  engine::Log log_;
};

TEST_F(PrefsCommandTest, SetListGetUnsetRoundTrip) {
  EXPECT_EQ(Run({"set", "LEVEL", "12"}).code, 0);
  EXPECT_EQ(Run({"set", "userlanguage", "French"}).code, 0);
  EXPECT_EQ(Run({"set", "ShowRate", "-3"}).code, 0);
  // --text keeps the leading zeros, which a number would lose.
  EXPECT_EQ(Run({"set", "--text", "code", "0042"}).code, 0);

  const Result list = Run({"list"});
  EXPECT_EQ(list.code, 0);
  // The order is by key, not by time of setting: capitals sort before small letters, so code, set
  // last, comes before userlanguage, set second.
  EXPECT_EQ(list.out, "LEVEL\tint\t12\nShowRate\tint\t-3\ncode\ttext\t0042\nuserlanguage\ttext\tFrench\n");
  EXPECT_EQ(list.err, "");

  EXPECT_EQ(Run({"get", "LEVEL"}).out, "int 12\n");
  EXPECT_EQ(Run({"get", "userlanguage"}).out, "text French\n");

  const Result unset = Run({"unset", "LEVEL"});
  EXPECT_EQ(unset.code, 0);
  // The reopened store lives for this one expression, so it is closed again before the next line
  // opens the folder.
  EXPECT_FALSE(Reopen()->HasKey("LEVEL"));
  EXPECT_EQ(Reopen()->GetInt("ShowRate", 0), -3);  // set and unset are flushed
}

TEST_F(PrefsCommandTest, ValueTypeFollowsTheText) {
  struct Case {
    const char* value;
    bool isInt;
  };
  // A value is an int only if the whole text is a plain decimal that fits 32 bits: 2147483647
  // does, 2147483648 is one too many. A plus sign, a space or an empty text makes it text. The key
  // is reused, so from the fourth case on a text replaces what was stored before.
  for (const Case c :
       {Case{"0", true}, Case{"-2147483648", true}, Case{"2147483647", true}, Case{"2147483648", false},
        Case{"-2147483649", false}, Case{"1.5", false}, Case{"+5", false}, Case{" 7", false},
        Case{"7 ", false}, Case{"", false}, Case{"12abc", false}, Case{"null", false}}) {
    SCOPED_TRACE(std::string("value \"") + c.value + "\"");
    ASSERT_EQ(Run({"set", "k", c.value}).code, 0);
    EXPECT_EQ(Run({"get", "k"}).out, std::string(c.isInt ? "int " : "text ") + c.value + "\n");
  }
  ASSERT_EQ(Run({"set", "--text", "k", "12"}).code, 0);
  EXPECT_EQ(Reopen()->GetString("k", ""), "12");
  EXPECT_EQ(Reopen()->GetInt("k", -1), 12);  // kept as text, still read as the number it spells
}

TEST_F(PrefsCommandTest, ControlCharactersAreEscapedSoEachEntryStaysOnOneLine) {
  // The key holds a real tab and the value a real newline, backslash and carriage return. Each is
  // printed as two characters, while the tabs between the columns stay real. Doubling the
  // backslash keeps a stored backslash and n apart from a newline.
  ASSERT_EQ(Run({"set", "odd\tkey", "line1\nline2\\end\r"}).code, 0);
  EXPECT_EQ(Run({"list"}).out, "odd\\tkey\ttext\tline1\\nline2\\\\end\\r\n");
  EXPECT_EQ(Run({"get", "odd\tkey"}).out, "text line1\\nline2\\\\end\\r\n");
}

TEST_F(PrefsCommandTest, AbsentKey) {
  const Result get = Run({"get", "LEVEL"});
  EXPECT_EQ(get.code, 1);
  EXPECT_EQ(get.out, "");
  EXPECT_EQ(get.err, "prefs: no key \"LEVEL\"\n");
  // Unsetting an absent key succeeds, since the key is gone either way, while getting one fails
  // with 1.
  EXPECT_EQ(Run({"unset", "LEVEL"}).code, 0);
  EXPECT_EQ(Run({"list"}).out, "");
}

TEST_F(PrefsCommandTest, WrongUsageIsOneLineAndExitCodeTwo) {
  // With three words, "set --text k" must not be taken as storing "k" under the key "--text". The
  // cases share one folder, so the single check after the loop covers them all.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"lst"},
                                             {"list", "extra"},
                                             {"get"},
                                             {"get", "a", "b"},
                                             {"set", "k"},
                                             {"set", "k", "v", "w"},
                                             {"set", "--txt", "k", "v"},
                                             {"set", "--text", "k"},
                                             {"unset"}}) {
    const Result result = Run(args);
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "usage: duovex prefs list | get KEY | set [--text] KEY VALUE | unset KEY\n");
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "progress.sqlite"));  // usage errors touch nothing
}

TEST_F(PrefsCommandTest, UnusableDataFolderFailsInsteadOfWritingToMemory) {
  std::ostringstream out;
  std::ostringstream err;
  // A regular file stands where a parent folder is needed, so "file/sub" cannot be created. The
  // command is called directly because Run passes the fixture's own folder.
  support::WriteFileBytes(dir_.path() / "file", "x");
  EXPECT_EQ(Vessik::Duovex::RunPrefsCommand({"set", "LEVEL", "3"}, dir_.path() / "file" / "sub", out, err),
            1);
  const std::string message = err.str();
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(message.rfind("prefs: ", 0), 0u) << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_EQ(out.str(), "");
}

TEST_F(PrefsCommandTest, CorruptStoreIsReportedAndKept) {
  // An SQLite database starts with a fixed header text, which 5000 letters z do not have.
  const std::string garbage(5000, 'z');
  support::WriteFileBytes(dir_.path() / "progress.sqlite", garbage);
  // A reader leaves the file where it is (the game may be running on it) and says what it found.
  const Result list = Run({"list"});
  EXPECT_EQ(list.code, 1);
  EXPECT_EQ(list.out, "");
  EXPECT_NE(list.err.find("corrupt"), std::string::npos);
  EXPECT_EQ(support::ReadFileBytes(dir_.path() / "progress.sqlite"), garbage);
  // A change moves it aside and starts afresh, as the game does.
  const Result set = Run({"set", "LEVEL", "3"});
  // The change succeeds with code 0 and still reports the corrupt file on the error stream, so a
  // message there does not by itself mean failure.
  EXPECT_EQ(set.code, 0) << set.err;
  EXPECT_NE(set.err.find("corrupt"), std::string::npos);
  EXPECT_EQ(Run({"get", "LEVEL"}).out, "int 3\n");
}

}  // namespace
}  // namespace Vessik::Duovex
