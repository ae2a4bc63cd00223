#include "platform/sqlite/store_salvage.hpp"

#include <cstring>
#include <fstream>
#include <string>

#include "platform/sqlite/sqlite_handles.hpp"
#include "platform/sqlite/stored_column.hpp"

namespace platform::sqlite {
namespace {

// A progress file holds a few kilobytes; far larger ones are not read into memory.
constexpr std::streamsize kMaxSalvageBytes = 64 << 20;
// The header's two bytes that say "WAL": a file in memory cannot have a journal, so the copy says "rollback".
constexpr std::size_t kWriteVersionAt = 18;
constexpr std::size_t kReadVersionAt = 19;

void Keep(EntryMap& entries, const engine::GrowOnlyKeys& growOnly, std::string key,
          engine::StoredValue value) {
  const auto it = entries.find(key);
  if (it == entries.end()) {
    entries.emplace(std::move(key), std::move(value));
    return;
  }
  const auto* held = std::get_if<std::int32_t>(&it->second);
  const auto* other = std::get_if<std::int32_t>(&value);
  if (growOnly && growOnly(key) && held != nullptr && other != nullptr && *other > *held) it->second = value;
}

// Reads rows until the table ends or a damaged page stops the walk; a text cut short is left out. False when
// the table cannot be read at all.
bool ReadRows(sqlite3* db, EntryMap& entries, const engine::GrowOnlyKeys& growOnly) {
  Statement select = Prepare(db, "SELECT key, value FROM entries");
  if (!select) return false;
  while (sqlite3_step(select.get()) == SQLITE_ROW) {
    if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT) continue;
    const int type = sqlite3_column_type(select.get(), 1);
    DecodedColumn decoded;
    if (type == SQLITE_INTEGER) {
      decoded = DecodeColumn(ColumnKind::Integer, sqlite3_column_int64(select.get(), 1), {});
    } else if (type == SQLITE_TEXT) {
      // A text whose pages were cut off reads as zero bytes past the cut: the game never writes those.
      const std::string_view text = ColumnText(select.get(), 1);
      if (text.find('\0') == std::string_view::npos) decoded = DecodeColumn(ColumnKind::Text, 0, text);
    }
    if (decoded.value) Keep(entries, growOnly, std::string(ColumnText(select.get(), 0)), *decoded.value);
  }
  return true;
}

// The main file (without its journal) in memory, its one table's definition replaced by ours.
bool ReadWithSchemaPutRight(const std::filesystem::path& file, EntryMap& entries,
                            const engine::GrowOnlyKeys& growOnly) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(kMaxSalvageBytes) + 1, '\0');
  in.read(bytes.data(), kMaxSalvageBytes + 1);
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > static_cast<std::size_t>(kMaxSalvageBytes) || bytes.size() <= kReadVersionAt)
    return false;
  bytes[kWriteVersionAt] = 1;
  bytes[kReadVersionAt] = 1;

  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(raw);
    return false;
  }
  Database db(raw);
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
  if (copy == nullptr) return false;
  std::memcpy(copy, bytes.data(), bytes.size());
  const auto size = static_cast<sqlite3_int64>(bytes.size());
  if (sqlite3_deserialize(db.get(), "main", copy, size, size,
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
    return false;
  // Nothing from the file runs: no triggers or views are left once the one definition is ours.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  if (Exec(db.get(), "PRAGMA writable_schema = ON") != SQLITE_OK) return false;
  Statement count = Prepare(db.get(), "SELECT count(*) FROM sqlite_schema");
  if (!count || sqlite3_step(count.get()) != SQLITE_ROW || sqlite3_column_int(count.get(), 0) != 1)
    return false;
  count.reset();
  Statement fix = Prepare(db.get(),
                          "UPDATE sqlite_schema SET type = 'table', name = 'entries', tbl_name = 'entries', "
                          "sql = ?1");
  if (!fix || BindText(fix.get(), 1, kTableSql) != SQLITE_OK || sqlite3_step(fix.get()) != SQLITE_DONE)
    return false;
  fix.reset();
  if (Exec(db.get(), "PRAGMA writable_schema = RESET") != SQLITE_OK) return false;
  return ReadRows(db.get(), entries, growOnly);
}

}  // namespace

EntryMap SalvageEntries(const std::filesystem::path& file, const engine::GrowOnlyKeys& growOnly) {
  EntryMap entries;
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  Database db(raw);
  if (code == SQLITE_OK) {
    ConfigureConnection(db.get());
    if (ReadRows(db.get(), entries, growOnly)) return entries;
  }
  db.reset();
  entries.clear();
  ReadWithSchemaPutRight(file, entries, growOnly);
  return entries;
}

}  // namespace platform::sqlite
