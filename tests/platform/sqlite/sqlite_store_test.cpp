// Reads, writes, types and flush semantics of the SQLite-backed store.

#include "platform/sqlite/sqlite_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "support/temp_dir.hpp"

namespace platform {
namespace {

using engine::StoredEntry;
using platform::SqliteStore;

// Each call of Open gives a separate store on the same folder. Opened while another is alive, it
// shows what has reached the file, not what the other still holds as pending.
class SqliteStoreTest : public ::testing::Test {
 protected:
  // Uses EXPECT because ASSERT needs a function returning void. A failed open is recorded, but the
  // caller still receives the null pointer.
  std::unique_ptr<SqliteStore> Open() {
    auto store = SqliteStore::Open(dir_.path(), log_);
    EXPECT_NE(store, nullptr);
    return store;
  }
  // Makes a logged error fail whichever test caused it. The message is evaluated only on failure,
  // so front() is not called on an empty list.
  void TearDown() override { EXPECT_TRUE(capture_.errors().empty()) << capture_.errors().front(); }

  support::TempDir dir_;
  engine::Log log_;
  // Built from log_, so it has to stay declared after it: members are initialized in order of
  // declaration.
  engine::LogCapture capture_{log_};
};

TEST_F(SqliteStoreTest, NewFolderStartsEmptyAndCreatesTheFile) {
  // Neither level exists yet, so opening has to create both folders.
  const auto nested = dir_.path() / "a" / "b";
  auto store = SqliteStore::Open(nested, log_);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->Entries().empty());
  EXPECT_EQ(store->GetInt("LEVEL_PLAYED", 1), 1);
  EXPECT_EQ(store->GetString("userlanguage", "null"), "null");
  EXPECT_EQ(store->file(), nested / "progress.sqlite");
  EXPECT_TRUE(std::filesystem::is_regular_file(nested / "progress.sqlite"));
}

TEST_F(SqliteStoreTest, WritesReachTheFileOnlyWithFlushAndAllAtOnce) {
  auto writer = Open();
  writer->SetInt("LEVEL_PLAYED", 7);
  writer->SetInt("LEVEL", 9);
  writer->SetString("userlanguage", "French");
  // Reads see pending writes at once ...
  EXPECT_EQ(writer->GetInt("LEVEL_PLAYED", 1), 7);
  EXPECT_EQ(writer->pendingCount(), 3u);
  // ... but a restart before the flush finds none of them.
  EXPECT_TRUE(Open()->Entries().empty());

  ASSERT_TRUE(writer->Flush());
  EXPECT_EQ(writer->pendingCount(), 0u);
  // Entries come back in key order: "LEVEL" precedes its own extension "LEVEL_PLAYED", and
  // uppercase letters sort before lowercase ones.
  const std::vector<StoredEntry> expected = {{"LEVEL", 9}, {"LEVEL_PLAYED", 7}, {"userlanguage", "French"}};
  EXPECT_EQ(Open()->Entries(), expected);
}

TEST_F(SqliteStoreTest, DeleteIsPendingUntilFlush) {
  auto store = Open();
  store->SetInt("ShowRate", 3);
  store->SetInt("Adstimes", 1);
  ASSERT_TRUE(store->Flush());

  store->DeleteKey("ShowRate");
  store->DeleteKey("never-there");
  EXPECT_FALSE(store->HasKey("ShowRate"));
  EXPECT_EQ(store->GetInt("ShowRate", -1), -1);
  // A second store still finds the key, since the delete is pending in the first one alone.
  EXPECT_TRUE(Open()->HasKey("ShowRate"));

  ASSERT_TRUE(store->Flush());
  const std::vector<StoredEntry> expected = {{"Adstimes", 1}};
  EXPECT_EQ(Open()->Entries(), expected);
}

// The last call for a key decides what is flushed: "a" returns as text after its delete, "c" never
// reaches the file, and the untouched "b" stays.
TEST_F(SqliteStoreTest, SetAfterDeleteAndDeleteAfterSetInOneFlush) {
  auto store = Open();
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  ASSERT_TRUE(store->Flush());
  store->DeleteKey("a");
  store->SetString("a", "back");
  store->SetInt("c", 3);
  store->DeleteKey("c");
  ASSERT_TRUE(store->Flush());
  const std::vector<StoredEntry> expected = {{"a", "back"}, {"b", 2}};
  EXPECT_EQ(Open()->Entries(), expected);
}

TEST_F(SqliteStoreTest, ValuesAndTheirTypesSurviveAReopen) {
  using std::string_literals::operator""s;
  // The s suffix keeps the bytes after an embedded nul, where a plain literal would end: "a\0b"s
  // has three characters.
  const std::vector<StoredEntry> values = {
      {"zero", 0},
      {"negative", -5},
      {"min", std::numeric_limits<std::int32_t>::min()},
      {"max", std::numeric_limits<std::int32_t>::max()},
      {"digits as text", "12"},  // a text that looks like a number stays a text
      {"empty text", ""},
      {"unicode", "\xe4\xb8\xad\xe6\x96\x87 \xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a"},
      {"nul inside", "a\0b"s},
      {"'); DROP TABLE entries; --", "x'); DELETE FROM entries; --"},  // keys and values never become SQL
      {"key\0with nul"s, 1},
      {"", "empty key"},
  };
  auto store = Open();
  for (const auto& [key, value] : values) {
    // The type held by the variant picks the setter, so "12" goes in as text and 0 as a number.
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      store->SetInt(key, *number);
    } else {
      store->SetString(key, std::get<std::string>(value));
    }
  }
  ASSERT_TRUE(store->Flush());

  auto sorted = values;
  // The list above is not in key order, but Entries is. The empty key sorts first.
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  // Checked on the live store and then on a reopened one, so a value changed on its way through
  // the file shows up as a difference between the two.
  EXPECT_EQ(store->Entries(), sorted);
  EXPECT_EQ(Open()->Entries(), sorted);
}

// The conversion goes one way: the text "4" can be read as a number, but the number 4 read as text
// gives the fallback, and "four" gives -1.
TEST_F(SqliteStoreTest, ReadingTheOtherTypeGivesTheDefaultUnlessTheTextIsANumber) {
  auto store = Open();
  store->SetInt("number", 4);
  store->SetString("text", "4");
  store->SetString("word", "four");
  ASSERT_TRUE(store->Flush());
  auto reopened = Open();
  EXPECT_EQ(reopened->GetString("number", "fallback"), "fallback");
  EXPECT_EQ(reopened->GetInt("text", -1), 4);  // another tool kept the number as text: still the number
  EXPECT_EQ(reopened->GetString("text", ""), "4");
  EXPECT_EQ(reopened->GetInt("word", -1), -1);
  EXPECT_TRUE(reopened->HasKey("number"));
}

TEST_F(SqliteStoreTest, AWriteMayChangeAKeysType) {
  auto store = Open();
  store->SetInt("k", 1);
  ASSERT_TRUE(store->Flush());
  store->SetString("k", "one");
  ASSERT_TRUE(store->Flush());
  // One entry, not two: the text takes the place of the number under the same key.
  const std::vector<StoredEntry> expected = {{"k", "one"}};
  EXPECT_EQ(Open()->Entries(), expected);
}

// Covers a flush before any write and another right after a successful one; neither may fail or
// disturb the stored value.
TEST_F(SqliteStoreTest, FlushWithNothingPendingSucceeds) {
  auto store = Open();
  EXPECT_TRUE(store->Flush());
  store->SetInt("k", 1);
  EXPECT_TRUE(store->Flush());
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(Open()->GetInt("k", 0), 1);
}

}  // namespace
}  // namespace platform
