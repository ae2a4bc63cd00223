#pragma once
// Opening one progress file, to write it or only to read it. Tells a file whose content is bad (to be moved
// aside) apart from one that cannot be reached or changed right now (locked, no permission, full disk, I/O
// error), which must be left as it is.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sqlite/store_check.hpp"

namespace platform::sqlite {

struct OpenedFile {
  FileState state = FileState::Unwritable;
  Database db;                     // set when Ready and opened to write
  EntryMap entries;                // set when Ready
  bool created = false;            // the table was created by this open (a new, empty file)
  std::string problem;             // why it is not Ready, for the log line
  std::vector<std::string> notes;  // values changed or left out while loading, one log line each
};

// Opens or creates the file at `file` to write it: checked, in WAL mode, its entries loaded. When it fails,
// the journal and shared-memory files this attempt made are removed again (a full disk leaves them cut
// short, and the next program to open the file would trip over them). Never throws.
OpenedFile OpenStoreFile(const std::filesystem::path& file);

// Reads the entries of the file at `file` without changing anything in its folder (no folder, file, journal
// or shared memory is made), for a folder that cannot be written or a reader beside the game: an absent file
// reads as empty. A journal that cannot be opened in place is read from a copy in the temporary folder. The
// result holds no connection. Never throws.
OpenedFile ReadStoreFile(const std::filesystem::path& file);

}  // namespace platform::sqlite
