#include "platform/sqlite/store_file.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/sqlite/sqlite_handles.hpp"
#include "platform/sqlite/stored_column.hpp"

namespace platform::sqlite {
namespace {

// The one table of a progress file. A column without a declared type has no affinity, so an integer stays an
// integer and a text stays a text (even "12"): the stored type is part of the value.
constexpr std::string_view kTableSql =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL CHECK("
    "(typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) OR typeof(value) = 'text'))"
    " WITHOUT ROWID";
constexpr int kSchemaVersion = 1;

OpenedFile Failed(FileState state, std::string problem) {
  OpenedFile result;
  result.state = state;
  result.problem = std::move(problem);
  return result;
}

// Only a verdict on the content makes a file corrupt; locks, permissions and I/O errors say nothing about it.
FileState StateOfError(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return FileState::Corrupt;
    default:
      return FileState::Unavailable;
  }
}

OpenedFile FailedFrom(sqlite3* db, int code, std::string_view step) {
  return Failed(StateOfError(code), std::string(step) + ": " + LastError(db));
}

ColumnKind KindOf(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return ColumnKind::Integer;
    case SQLITE_FLOAT:
      return ColumnKind::Real;
    case SQLITE_TEXT:
      return ColumnKind::Text;
    case SQLITE_BLOB:
      return ColumnKind::Blob;
    default:
      return ColumnKind::Null;
  }
}

// Newer SQLite versions also check the table's CHECK constraint: a value of a foreign type is then reported
// here, but it costs only its key (see LoadEntries), not the file.
bool OnlyForeignValues(const std::vector<std::string>& messages) {
  return std::all_of(messages.begin(), messages.end(), [](const std::string& m) {
    return m.starts_with("CHECK constraint failed in entries") ||
           m.starts_with("NULL value in entries.value");
  });
}

struct SchemaObject {
  std::string type;
  std::string name;
  std::string sql;
};

// Runs the integrity check; empty when the file passes, else the first complaint.
std::optional<std::string> QuickCheckProblem(sqlite3* db, int& code) {
  Statement check = Prepare(db, "PRAGMA quick_check");
  if (!check) {
    code = sqlite3_errcode(db);
    return LastError(db);
  }
  std::vector<std::string> messages;
  while ((code = sqlite3_step(check.get())) == SQLITE_ROW) messages.emplace_back(ColumnText(check.get(), 0));
  if (code != SQLITE_DONE) return LastError(db);
  code = SQLITE_OK;
  if (messages.size() == 1 && messages.front() == "ok") return std::nullopt;
  if (!messages.empty() && OnlyForeignValues(messages)) return std::nullopt;
  code = SQLITE_CORRUPT;
  return "integrity check failed: " + (messages.empty() ? std::string("no answer") : messages.front());
}

int ReadSchema(sqlite3* db, std::vector<SchemaObject>& objects, int& version) {
  Statement schema = Prepare(db, "SELECT type, name, sql FROM sqlite_schema");
  if (!schema) return sqlite3_errcode(db);
  int code;
  while ((code = sqlite3_step(schema.get())) == SQLITE_ROW) {
    objects.push_back({std::string(ColumnText(schema.get(), 0)), std::string(ColumnText(schema.get(), 1)),
                       std::string(ColumnText(schema.get(), 2))});
  }
  if (code != SQLITE_DONE) return code;
  Statement pragma = Prepare(db, "PRAGMA user_version");
  if (!pragma) return sqlite3_errcode(db);
  if ((code = sqlite3_step(pragma.get())) != SQLITE_ROW) return code;
  version = sqlite3_column_int(pragma.get(), 0);
  return SQLITE_OK;
}

int CreateTable(sqlite3* db) {
  // IF NOT EXISTS: two processes may create a new file at the same moment.
  const std::string sql = "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS" +
                          std::string(kTableSql.substr(std::string_view("CREATE TABLE").size())) +
                          "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT";
  const int code = Exec(db, sql.c_str());
  if (code != SQLITE_OK && !sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
  return code;
}

OpenedFile LoadEntries(Database db, bool created) {
  Statement select = Prepare(db.get(), "SELECT key, value FROM entries");
  if (!select) return FailedFrom(db.get(), sqlite3_errcode(db.get()), "reading entries");
  OpenedFile result;
  int code;
  while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string key(ColumnText(select.get(), 0));
    // The type first: reading a column as text or as a number converts it in place.
    const ColumnKind kind = KindOf(sqlite3_column_type(select.get(), 1));
    const std::int64_t integer = kind == ColumnKind::Integer ? sqlite3_column_int64(select.get(), 1) : 0;
    const std::string_view text = kind == ColumnKind::Text ? ColumnText(select.get(), 1) : std::string_view();
    const DecodedColumn decoded = DecodeColumn(kind, integer, text);
    if (!decoded.note.empty()) result.notes.push_back("value of \"" + key + "\" is " + decoded.note);
    if (decoded.value) result.entries.emplace(std::move(key), *decoded.value);
  }
  if (code != SQLITE_DONE) return FailedFrom(db.get(), code, "reading entries");
  select.reset();
  result.state = FileState::Ready;
  result.db = std::move(db);
  result.created = created;
  return result;
}

}  // namespace

OpenedFile OpenStoreFile(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  const int openCode = sqlite3_open_v2(
      file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Database db(raw);
  // Failing to open at all (no such folder, no permission, a folder of that name) never judges the content.
  if (openCode != SQLITE_OK) return Failed(FileState::Unavailable, "opening: " + LastError(db.get()));

  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // The file comes from the disk, where anything may have been put: no schema-driven side effects.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // Until the file is known to be ours, closing must not fold a journal into it or delete the journal: a file
  // found corrupt is kept exactly as it was found, journal included.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  int code = SQLITE_OK;
  if (auto problem = QuickCheckProblem(db.get(), code))
    return Failed(StateOfError(code), "checking: " + *problem);
  // Changes nothing in the file; covers the creation of a new table below as well.
  code = Exec(db.get(), "PRAGMA synchronous = FULL");
  if (code != SQLITE_OK) return FailedFrom(db.get(), code, "setting synchronous writes");

  std::vector<SchemaObject> objects;
  int version = 0;
  code = ReadSchema(db.get(), objects, version);
  if (code != SQLITE_OK) return FailedFrom(db.get(), code, "reading the schema");

  bool created = false;
  if (objects.empty() && version == 0) {
    code = CreateTable(db.get());
    if (code != SQLITE_OK) return FailedFrom(db.get(), code, "creating the table");
    created = true;
  } else if (objects.size() != 1 || objects.front().type != "table" || objects.front().name != "entries" ||
             objects.front().sql != kTableSql || version != kSchemaVersion) {
    return Failed(FileState::Corrupt, "unexpected schema (not a progress file)");
  }
  // Only now that the file is known to be ours may it be changed.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // WAL with FULL sync: a commit is on the disk when it returns, and a crash mid-commit leaves the last one
  // intact. (WAL with NORMAL may lose the last commits on a power loss.)
  code = Exec(db.get(), "PRAGMA journal_mode = WAL");
  if (code != SQLITE_OK) return FailedFrom(db.get(), code, "setting the journal");
  // The store folds the journal back once it passes a few pages (its own commit hook takes the place of the
  // automatic checkpoint every 4 MB); once folded, the journal is cut back to 64 KiB.
  Exec(db.get(), "PRAGMA journal_size_limit = 65536");
  return LoadEntries(std::move(db), created);
}

}  // namespace platform::sqlite
