#pragma once
// What every open of a progress file shares, whether it may write or only read: the table's definition, the
// verdict on an SQLite error (is the file's content bad, or only out of reach now), the check of the content
// and the loading of its entries.

#include <sqlite3.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/kv_store.hpp"

namespace platform::sqlite {

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

// The one table of a progress file. A column without a declared type has no affinity, so an integer stays an
// integer and a text stays a text (even "12"): the stored type is part of the value.
inline constexpr std::string_view kTableSql =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL CHECK("
    "(typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) OR typeof(value) = 'text'))"
    " WITHOUT ROWID";
inline constexpr int kSchemaVersion = 1;

// How long to wait for another process (the game and `duovex prefs` at once) to finish its write.
inline constexpr int kBusyTimeoutMs = 2000;

using EntryMap = std::map<std::string, engine::StoredValue, std::less<>>;

enum class FileState {
  Ready,       // open, checked, entries loaded
  Corrupt,     // its content is bad: not a database, a failed check, a damaged schema, another table
  Locked,      // another process holds it beyond the wait
  Unwritable,  // cannot be opened or changed now (permission, read-only folder, full disk, I/O error); its
               // content may be fine
};

// The verdict on an SQLite result code met while opening or checking a file: only a lock, a permission or the
// disk say nothing about the content; every other failure does.
FileState StateOfError(int code);

// Settings every connection to a progress file gets before it reads anything.
void ConfigureConnection(sqlite3* db);

struct Checked {
  FileState state = FileState::Ready;
  std::string problem;  // when not Ready, for the log line
  bool empty = false;   // a new file: no table and no version yet
};

// The full integrity check (it also finds rows out of key order, which the quick check misses) and the schema
// check: exactly our table at our version, or an empty file.
Checked CheckContent(sqlite3* db);

struct Loaded {
  FileState state = FileState::Ready;
  std::string problem;
  EntryMap entries;
  std::vector<std::string> notes;  // values changed or left out while loading, one log line each
};

// Every entry of the table. A value of a foreign type costs only its key (with a note).
Loaded LoadEntries(sqlite3* db);

}  // namespace platform::sqlite
