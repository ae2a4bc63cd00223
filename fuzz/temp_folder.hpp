#pragma once
// A folder of the fuzz target's own, made at the first call, for the files an input is written to: in memory
// (/dev/shm) where there is such a folder, where the store's syncs to the disk cost nothing, else in the
// temporary folder.

#include <stdlib.h>

#include <filesystem>
#include <string>

inline const std::filesystem::path& FuzzFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "duovex-fuzz-XXXXXX").string();
    return std::filesystem::path(mkdtemp(pattern.data()));
  }();
  return folder;
}
