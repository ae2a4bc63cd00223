/*
 * Keeps the two saved level numbers within range on the way in and out, and tells which store keys
 * may only grow. Each write is clamped and flushed at once, and a read may itself write to repair
 * a low value.
 */
#include "game/progress.hpp"

#include <algorithm>
#include <charconv>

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
  // Only the answer is capped; the stored number stays. Under a grow-only key such as kLevel the
  // store would keep the larger number anyway, while the 1 written below does replace 0 or a
  // negative.
  if (v > kMaxLevelNumber) return kMaxLevelNumber;
  if (v >= 1) return v;
  // 0, or a negative number no board could be built for (written by another tool): start again at 1.
  Write(store, key, 1);
  return 1;
}
}  // namespace

}  // namespace Vessik::Duovex::progress

namespace Vessik::Duovex::keys {

bool GrowsOnly(std::string_view key) {
  for (const GrowOnlyFamily& family : kGrowOnly) {
    if (!key.starts_with(family.name)) continue;
    const std::string_view index = key.substr(family.name.size());
    if (family.indices == 0 && index.empty()) return true;
    int n = 0;
    const auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), n);
    // Decimal digits as MissionNum() writes them: no sign, no leading zero.
    const bool canonical = !index.empty() && index.front() >= '0' && index.front() <= '9' &&
                           (index.size() == 1 || index.front() != '0');
    // "missionNum5" passes with n = 5 below 6; "missionNum6", "missionNum05" and "missionNum5x"
    // fail. "LEVEL_PLAYED" starts with "LEVEL" but has no digits to parse, so it is not taken for
    // that counter.
    if (error == std::errc() && end == index.data() + index.size() && canonical && n >= 0 &&
        n < family.indices)
      return true;
  }
  return false;
}

}  // namespace Vessik::Duovex::keys

namespace Vessik::Duovex::progress {

int ReadLevelPlayed(engine::KeyValueStore& store) { return Read(store, keys::kLevelPlayed); }
void WriteLevelPlayed(engine::KeyValueStore& store, int x) { Write(store, keys::kLevelPlayed, x); }
int ReadLevel(engine::KeyValueStore& store) { return Read(store, keys::kLevel); }
void WriteLevel(engine::KeyValueStore& store, int x) { Write(store, keys::kLevel, x); }

}  // namespace Vessik::Duovex::progress
