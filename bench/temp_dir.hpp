#pragma once
// A fresh folder under the system's temporary folder for one benchmark's data, removed with everything in it.

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace bench {

struct TempDir {
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "duovex-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path path;
};

}  // namespace bench
