#include "platform/sqlite/store_check.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/core/log.hpp"
#include "platform/sqlite/sqlite_handles.hpp"
#include "platform/sqlite/stored_column.hpp"

namespace platform::sqlite {
namespace {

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

// The integrity check also checks the table's CHECK constraint: a value of a foreign type is then reported
// there, but it costs only its key (see LoadEntries), not the file.
bool OnlyForeignValues(const std::vector<std::string>& messages) {
  return std::all_of(messages.begin(), messages.end(), [](const std::string& m) {
    return m.starts_with("CHECK constraint failed in entries") ||
           m.starts_with("NULL value in entries.value");
  });
}

Checked CheckFailed(int code, std::string problem) { return {StateOfError(code), std::move(problem), false}; }

Checked CheckFailedFrom(sqlite3* db, int code, std::string_view step) {
  return CheckFailed(code, std::string(step) + ": " + LastError(db));
}

// Empty when the file passes the integrity check, else the failure.
std::optional<Checked> IntegrityProblem(sqlite3* db) {
  Statement check = Prepare(db, "PRAGMA integrity_check");
  if (!check) return CheckFailedFrom(db, sqlite3_extended_errcode(db), "checking");
  std::vector<std::string> messages;
  int code;
  while ((code = sqlite3_step(check.get())) == SQLITE_ROW) messages.emplace_back(ColumnText(check.get(), 0));
  if (code != SQLITE_DONE) return CheckFailedFrom(db, sqlite3_extended_errcode(db), "checking");
  if (messages.size() == 1 && messages.front() == "ok") return std::nullopt;
  if (!messages.empty() && OnlyForeignValues(messages)) return std::nullopt;
  return Checked{
      FileState::Corrupt,
      "checking: integrity check failed: " + (messages.empty() ? std::string("no answer") : messages.front()),
      false};
}

}  // namespace

FileState StateOfError(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
      return FileState::Locked;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_NOLFS:
    case SQLITE_INTERRUPT:
      return FileState::Unwritable;
    default:
      return FileState::Corrupt;
  }
}

void ConfigureConnection(sqlite3* db) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // The file comes from the disk, where anything may have been put: no schema-driven side effects.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // Until the file is known to be ours, closing must not fold a journal into it or delete the journal: a file
  // found corrupt is kept exactly as it was found, journal included.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

Checked CheckContent(sqlite3* db) {
  if (auto problem = IntegrityProblem(db)) return *problem;
  Statement schema = Prepare(db, "SELECT type, name, sql FROM sqlite_schema");
  if (!schema) return CheckFailedFrom(db, sqlite3_extended_errcode(db), "reading the schema");
  int objects = 0;
  bool ours = true;
  int code;
  while ((code = sqlite3_step(schema.get())) == SQLITE_ROW) {
    ++objects;
    ours = ours && ColumnText(schema.get(), 0) == "table" && ColumnText(schema.get(), 1) == "entries" &&
           ColumnText(schema.get(), 2) == kTableSql;
  }
  if (code != SQLITE_DONE) return CheckFailedFrom(db, sqlite3_extended_errcode(db), "reading the schema");
  Statement pragma = Prepare(db, "PRAGMA user_version");
  if (!pragma || sqlite3_step(pragma.get()) != SQLITE_ROW)
    return CheckFailedFrom(db, sqlite3_extended_errcode(db), "reading the schema");
  const int version = sqlite3_column_int(pragma.get(), 0);
  if (objects == 0 && version == 0) return {FileState::Ready, {}, true};
  if (objects != 1 || !ours || version != kSchemaVersion)
    return {FileState::Corrupt, "unexpected schema (not a progress file)", false};
  return {};
}

Loaded LoadEntries(sqlite3* db) {
  Loaded result;
  Statement select = Prepare(db, "SELECT key, value FROM entries");
  int code = select ? SQLITE_OK : sqlite3_extended_errcode(db);
  while (select && (code = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string key(ColumnText(select.get(), 0));
    // The type first: reading a column as text or as a number converts it in place.
    const ColumnKind kind = KindOf(sqlite3_column_type(select.get(), 1));
    const std::int64_t integer = kind == ColumnKind::Integer ? sqlite3_column_int64(select.get(), 1) : 0;
    const std::string_view text = kind == ColumnKind::Text ? ColumnText(select.get(), 1) : std::string_view();
    const DecodedColumn decoded = DecodeColumn(kind, integer, text);
    if (!decoded.note.empty())
      result.notes.push_back("value of \"" + engine::Printable(key) + "\" is " + decoded.note);
    if (decoded.value) result.entries.emplace(std::move(key), *decoded.value);
  }
  if (code != SQLITE_DONE) {
    result.state = StateOfError(code);
    result.problem = "reading entries: " + LastError(db);
  }
  return result;
}

}  // namespace platform::sqlite
