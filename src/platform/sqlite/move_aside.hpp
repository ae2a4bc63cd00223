#pragma once
// Keeping a bad progress file out of the way without losing it, and making renames and new files durable.

#include <filesystem>
#include <optional>
#include <string>

namespace platform::sqlite {

// Renames `file` and its "-wal" and "-shm" companions to "<file>.corrupt-YYYYMMDD-HHMMSS" (local time; "-2",
// "-3", ... added when that name is taken) in the same folder. The companions must move too: a journal left
// behind would be replayed into the next file of that name. Returns the new path of the main file, or nothing
// (with `error` set) when a rename failed; nothing is ever deleted.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error);

// Flushes a folder's entries (new or renamed files) to the disk; best effort, false when it could not.
bool SyncFolder(const std::filesystem::path& folder);

}  // namespace platform::sqlite
