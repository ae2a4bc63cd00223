#include "game/progress.hpp"

#include <algorithm>

#include "engine/services/kv_store.hpp"
#include "game/progress_keys.hpp"

namespace Vessik::Duovex::progress {

namespace {
void Write(engine::KeyValueStore& store, const char* key, int x) {
  store.SetInt(key, std::clamp(x, 1, kMaxLevelNumber));
  store.Flush();
}

int Read(engine::KeyValueStore& store, const char* key) {
  const int v = store.GetInt(key, 1);
  if (v > kMaxLevelNumber) return kMaxLevelNumber;
  if (v >= 1) return v;
  // 0, or a negative number no board could be built for (written by another tool): start again at 1.
  Write(store, key, 1);
  return 1;
}
}  // namespace

int ReadLevelPlayed(engine::KeyValueStore& store) { return Read(store, keys::kLevelPlayed); }
void WriteLevelPlayed(engine::KeyValueStore& store, int x) { Write(store, keys::kLevelPlayed, x); }
int ReadLevel(engine::KeyValueStore& store) { return Read(store, keys::kLevel); }
void WriteLevel(engine::KeyValueStore& store, int x) { Write(store, keys::kLevel, x); }

}  // namespace Vessik::Duovex::progress
