#pragma once
// Opening one progress file: connection settings, the integrity and schema check, creation of the table in a
// new file, and loading every entry. Tells a file whose content is bad (to be moved aside) apart from one
// that cannot be reached right now (locked, no permission, I/O error), which must be left as it is.

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/kv_store.hpp"

namespace platform::sqlite {

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

// How long to wait for another process (the game and `duovex prefs` at once) to finish its write.
inline constexpr int kBusyTimeoutMs = 2000;

using EntryMap = std::map<std::string, engine::StoredValue, std::less<>>;

enum class FileState {
  Ready,        // open, checked, entries loaded
  Corrupt,      // not a database, fails the integrity check, or holds something other than our table
  Unavailable,  // could not be opened or read; the file itself may be fine
};

struct OpenedFile {
  FileState state = FileState::Unavailable;
  Database db;                     // set when Ready
  EntryMap entries;                // set when Ready
  bool created = false;            // the table was created by this open (a new, empty file)
  std::string problem;             // why it is not Ready, for the log line
  std::vector<std::string> notes;  // values changed or left out while loading, one log line each
};

// Opens or creates the file at `file`. Never throws; the outcome is in the result.
OpenedFile OpenStoreFile(const std::filesystem::path& file);

}  // namespace platform::sqlite
