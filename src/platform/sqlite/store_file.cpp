#include "platform/sqlite/store_file.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/sqlite/sqlite_handles.hpp"

namespace platform::sqlite {
namespace {

namespace fs = std::filesystem;

// A shared-memory file never reaches this size before SQLite has set it up in full.
constexpr std::uintmax_t kFullShmBytes = 32768;

OpenedFile NotReady(FileState state, std::string problem) {
  OpenedFile result;
  result.state = state;
  result.problem = std::move(problem);
  return result;
}

OpenedFile NotReadyFrom(sqlite3* db, int code, std::string_view step) {
  return NotReady(StateOfError(code), std::string(step) + ": " + LastError(db));
}

fs::path Companion(const fs::path& file, std::string_view suffix) {
  return fs::path(file.native() + std::string(suffix));
}

bool PathExists(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::optional<std::uintmax_t> SizeOf(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uintmax_t>(info.st_size);
}

// Removes, after a failed open, the companions that were not there before it and that SQLite never got to set
// up: an empty journal, a shared-memory file cut short.
class CompanionsMade {
 public:
  explicit CompanionsMade(const fs::path& file)
      : wal_(Companion(file, "-wal")),
        shm_(Companion(file, "-shm")),
        hadWal_(PathExists(wal_)),
        hadShm_(PathExists(shm_)) {}
  void RemoveUnfinished() const {
    std::error_code ec;
    if (!hadWal_ && SizeOf(wal_) == 0u) fs::remove(wal_, ec);
    if (const auto size = SizeOf(shm_); !hadShm_ && size && *size < kFullShmBytes) fs::remove(shm_, ec);
  }

 private:
  fs::path wal_;
  fs::path shm_;
  bool hadWal_;
  bool hadShm_;
};

int CreateTable(sqlite3* db) {
  // IF NOT EXISTS: two processes may create a new file at the same moment.
  const std::string sql = "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS" +
                          std::string(kTableSql.substr(std::string_view("CREATE TABLE").size())) +
                          "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT";
  const int code = Exec(db, sql.c_str());
  if (code != SQLITE_OK && !sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
  return code;
}

OpenedFile FromLoaded(Loaded loaded) {
  OpenedFile result;
  result.state = loaded.state;
  result.problem = std::move(loaded.problem);
  result.entries = std::move(loaded.entries);
  result.notes = std::move(loaded.notes);
  return result;
}

OpenedFile OpenToWrite(const fs::path& file) {
  sqlite3* raw = nullptr;
  const int openCode = sqlite3_open_v2(
      file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Database db(raw);
  // Failing to open at all (no such folder, no permission, a folder of that name) never judges the content.
  if (openCode != SQLITE_OK) return NotReady(FileState::Unwritable, "opening: " + LastError(db.get()));
  ConfigureConnection(db.get());

  const Checked checked = CheckContent(db.get());
  if (checked.state != FileState::Ready) return NotReady(checked.state, checked.problem);
  // Changes nothing in the file; covers the creation of a new table below as well.
  int code = Exec(db.get(), "PRAGMA synchronous = FULL");
  if (code != SQLITE_OK) return NotReadyFrom(db.get(), code, "setting synchronous writes");
  bool created = false;
  if (checked.empty) {
    code = CreateTable(db.get());
    if (code != SQLITE_OK) return NotReadyFrom(db.get(), code, "creating the table");
    created = true;
  }
  // Only now that the file is known to be ours may it be changed.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // WAL with FULL sync: a commit is on the disk when it returns, and a crash mid-commit leaves the last one
  // intact. (WAL with NORMAL may lose the last commits on a power loss.)
  code = Exec(db.get(), "PRAGMA journal_mode = WAL");
  if (code != SQLITE_OK) return NotReadyFrom(db.get(), code, "setting the journal");
  // The store folds the journal back once it passes a few pages (its own commit hook takes the place of the
  // automatic checkpoint every 4 MB); once folded, the journal is cut back to 64 KiB.
  Exec(db.get(), "PRAGMA journal_size_limit = 65536");
  OpenedFile result = FromLoaded(LoadEntries(db.get()));
  if (result.state != FileState::Ready) return result;
  result.db = std::move(db);
  result.created = created;
  return result;
}

// "file:" URI of a path: every byte but the unreserved ones and '/' percent-encoded, so that '?', '#' or '%'
// in a folder's name cannot be read as a parameter.
std::string FileUri(const fs::path& file, std::string_view parameters) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : file.native()) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0x0f];
    }
  }
  return uri + "?" + std::string(parameters);
}

// One read-only attempt through a "file:" URI with `parameters`.
OpenedFile ReadThrough(const fs::path& file, std::string_view parameters) {
  sqlite3* raw = nullptr;
  const int openCode = sqlite3_open_v2(FileUri(file, parameters).c_str(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  Database db(raw);
  if (openCode != SQLITE_OK) return NotReady(StateOfError(openCode), "opening: " + LastError(db.get()));
  ConfigureConnection(db.get());
  const Checked checked = CheckContent(db.get());
  if (checked.state != FileState::Ready) return NotReady(checked.state, checked.problem);
  if (checked.empty) {
    OpenedFile result;
    result.state = FileState::Ready;
    return result;
  }
  return FromLoaded(LoadEntries(db.get()));
}

#ifndef __EMSCRIPTEN__
// A private folder in the temporary folder, removed with what is in it.
class TempFolder {
 public:
  TempFolder() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "duovex-read-XXXXXX").string();
    if (!ec && ::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};
#endif

// The file and its journal copied where SQLite may set up its shared memory, and read there: nothing else
// writes them meanwhile (the folder takes no writes, or it is the game's own folder and the game holds it).
// A page's saves folder lives in memory and always takes the shared memory: the page goes without the copy.
OpenedFile ReadFromCopy(const fs::path& file, const std::string& firstProblem) {
#ifdef __EMSCRIPTEN__
  (void)file;
  return NotReady(FileState::Unwritable, firstProblem);
#else
  const TempFolder temp;
  if (temp.path().empty()) return NotReady(FileState::Unwritable, firstProblem + "; no temporary folder");
  std::error_code ec;
  const fs::path copy = temp.path() / file.filename();
  fs::copy_file(file, copy, ec);
  if (!ec) fs::copy_file(Companion(file, "-wal"), Companion(copy, "-wal"), ec);
  if (ec)
    return NotReady(FileState::Unwritable, firstProblem + "; cannot copy it to read it: " + ec.message());
  return ReadThrough(copy, "mode=ro");
#endif
}

}  // namespace

OpenedFile OpenStoreFile(const fs::path& file) {
  const CompanionsMade companions(file);
  OpenedFile result = OpenToWrite(file);
  if (result.state != FileState::Ready) companions.RemoveUnfinished();
  return result;
}

OpenedFile ReadStoreFile(const fs::path& file) {
  if (!PathExists(file)) {
    OpenedFile absent;
    absent.state = FileState::Ready;
    return absent;
  }
  // Without a journal the file alone holds everything, and no program has it open to write: it is read as it
  // lies, with no shared memory.
  const auto wal = SizeOf(Companion(file, "-wal"));
  if (!wal) return ReadThrough(file, "immutable=1");
  // With one, a game may be writing: read as its readers do, through the shared memory.
  const CompanionsMade companions(file);
  OpenedFile result = ReadThrough(file, "mode=ro");
  companions.RemoveUnfinished();
  if (result.state == FileState::Ready || result.state == FileState::Corrupt) return result;
  if (*wal == 0) {
    OpenedFile asItLies = ReadThrough(file, "immutable=1");
    if (asItLies.state == FileState::Ready || asItLies.state == FileState::Corrupt) return asItLies;
    return result;
  }
  return ReadFromCopy(file, result.problem);
}

}  // namespace platform::sqlite
