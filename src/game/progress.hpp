#pragma once
// The two level numbers of the saved progress, read from the store at every use.

namespace engine {
class KeyValueStore;
}

namespace Vessik::Duovex::progress {

// The level being played: a stored 0 is replaced by 1 (written back and flushed); a stored negative value
// is returned as it is.
int ReadLevelPlayed(engine::KeyValueStore& store);
// Stores max(1, x) and flushes.
void WriteLevelPlayed(engine::KeyValueStore& store, int x);
// The highest level reached, with the same rules.
int ReadLevel(engine::KeyValueStore& store);
void WriteLevel(engine::KeyValueStore& store, int x);

}  // namespace Vessik::Duovex::progress
