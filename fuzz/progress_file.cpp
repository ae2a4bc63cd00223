// A progress file of any bytes: the store opens it (as it is, moved aside with what can be read from it, or
// not at all), reads it without changing it, and takes a change; never a crash, and a file it starts anew is
// one it opens again without a complaint.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "temp_folder.hpp"

namespace {

bool GrowsOnly(std::string_view key) { return key == "LEVEL"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path dir = FuzzFolder() / "data";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / platform::SqliteStore::kFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::Log log;
  (void)platform::SqliteStore::ReadEntries(dir, log);
  if (auto store = platform::SqliteStore::Open(dir, log, &GrowsOnly)) {
    store->SetInt("LEVEL", 7);
    store->SetString("userlanguage", "French");
    if (store->Flush()) {
      store.reset();
      engine::Log again;
      engine::LogCapture capture(again);
      auto reopened = platform::SqliteStore::Open(dir, again, &GrowsOnly);
      if (reopened == nullptr || !capture.errors().empty() || reopened->GetInt("LEVEL", 0) < 7) abort();
    }
  }
  return 0;
}
