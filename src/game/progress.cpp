#include "game/progress.hpp"

#include "engine/kv_store.hpp"
#include "game/progress_keys.hpp"

namespace Vessik::Duovex::progress {

namespace {
void Write(engine::KeyValueStore& store, const char* key, int x) {
  store.SetInt(key, x <= 1 ? 1 : x);
  store.Flush();
}

int Read(engine::KeyValueStore& store, const char* key) {
  const int v = store.GetInt(key, 1);
  if (v != 0) return v;
  Write(store, key, 1);
  return 1;
}
}  // namespace

int ReadLevelPlayed(engine::KeyValueStore& store) { return Read(store, keys::kLevelPlayed); }
void WriteLevelPlayed(engine::KeyValueStore& store, int x) { Write(store, keys::kLevelPlayed, x); }
int ReadLevel(engine::KeyValueStore& store) { return Read(store, keys::kLevel); }
void WriteLevel(engine::KeyValueStore& store, int x) { Write(store, keys::kLevel, x); }

}  // namespace Vessik::Duovex::progress
