#pragma once
// Reading a data file whole, safely: only a regular file is read. A FIFO of the file's name would block the
// game for ever as it opens, a device could read without end, and a folder makes the standard streams throw;
// each of them is refused with a reason instead, as is a file past a size cap.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Far past any file the game reads (the largest, the texts and the level table, are tens of kilobytes).
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{16} << 20;

// The bytes of `file`, or nothing with `error` set to why (one line's worth: "is not a regular file",
// "is larger than N bytes", or the system's reason it cannot be opened or read).
std::optional<std::string> ReadDataFile(const std::filesystem::path& file, std::string& error,
                                        std::size_t maxBytes = kMaxDataFileBytes);

}  // namespace engine
