#pragma once
// A folder of the fuzz target's own in the temporary folder, made at the first call, for the files an input
// is written to.

#include <stdlib.h>

#include <filesystem>
#include <string>

inline const std::filesystem::path& FuzzFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "duovex-fuzz-XXXXXX").string();
    return std::filesystem::path(mkdtemp(pattern.data()));
  }();
  return folder;
}
