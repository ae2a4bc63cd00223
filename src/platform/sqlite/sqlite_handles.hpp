#pragma once
// Owning handles for SQLite connections and statements, and the few calls the store makes through them.
// Internal to the SQLite backend: nothing outside src/platform/sqlite includes this header.

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

namespace platform::sqlite {

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Prepares one statement; null on failure (LastError(db) tells why).
Statement Prepare(sqlite3* db, std::string_view sql);

// Runs SQL that takes no parameters and whose rows are not needed (pragmas, BEGIN, COMMIT).
// Returns the SQLite result code.
int Exec(sqlite3* db, const char* sql);

// Binds a text parameter by its exact length (keys and values may hold any bytes, NUL included).
int BindText(sqlite3_stmt* statement, int index, std::string_view text);

// The bytes of a text column of the current row; valid until the statement steps or resets.
std::string_view ColumnText(sqlite3_stmt* statement, int column);

// The connection's last error as "message (code)", for log lines.
std::string LastError(sqlite3* db);

}  // namespace platform::sqlite
