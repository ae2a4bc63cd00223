// Cost of the store's durable flush: a few keys written in one transaction (WAL, synchronous=FULL), as the
// game does when a level is cleared. Runs in a temporary folder on the disk that holds the system's temp
// directory.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/log.hpp"
#include "platform/sqlite/sqlite_store.hpp"

namespace {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "duovex-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void BM_FlushKeys(benchmark::State& state) {
  TempFolder folder;
  engine::Log log;
  auto store = platform::SqliteStore::Open(folder.path(), log);
  if (!store) {
    state.SkipWithError("no store");
    return;
  }
  const int keys = static_cast<int>(state.range(0));
  std::int32_t counter = 0;
  for (auto _ : state) {
    ++counter;
    for (int i = 0; i < keys; ++i) store->SetInt("missionNum" + std::to_string(i), counter);
    if (!store->Flush()) state.SkipWithError("flush failed");
  }
}
BENCHMARK(BM_FlushKeys)->Arg(1)->Arg(3)->Arg(12)->Unit(benchmark::kMicrosecond);

// Opening an existing store: integrity check, schema check and loading every key, as at game start.
void BM_Open(benchmark::State& state) {
  TempFolder folder;
  engine::Log log;
  {
    auto store = platform::SqliteStore::Open(folder.path(), log);
    for (int i = 0; i < 30; ++i) store->SetInt("key" + std::to_string(i), i);
    store->Flush();
  }
  for (auto _ : state) benchmark::DoNotOptimize(platform::SqliteStore::Open(folder.path(), log));
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
