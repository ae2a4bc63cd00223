#pragma once
// What can still be read from a progress file found corrupt, before it is moved aside, so that a damaged byte
// costs as little progress as it can.

#include <filesystem>

#include "engine/services/kv_store.hpp"
#include "platform/sqlite/store_check.hpp"

namespace platform::sqlite {

// The rows of the file's table as far as they can be walked; when the table's definition itself is damaged,
// the rows read from a copy in memory whose definition is put right. Of two rows with one key (a damaged
// page can hold both) the first is kept, or, for a counter named by `growOnly`, the larger. Values of a
// foreign type, and texts cut short (zero bytes where their pages were lost), are left out. Changes nothing
// on the disk (the file is opened only to read); never throws.
EntryMap SalvageEntries(const std::filesystem::path& file, const engine::GrowOnlyKeys& growOnly);

}  // namespace platform::sqlite
