#pragma once
// The two level numbers of the saved progress, read from the store at every use.

namespace engine {
class KeyValueStore;
}

namespace Vessik::Duovex::progress {

// The valid range of both level numbers is 1 to kMaxLevelNumber: far past any board a player reaches, and far
// enough from the 32-bit limit that the next level's number cannot overflow.
inline constexpr int kMaxLevelNumber = 1'000'000'000;

// The level being played: a stored value below 1 (0, or negative) is replaced by 1, written back and flushed;
// one above kMaxLevelNumber reads as kMaxLevelNumber.
int ReadLevelPlayed(engine::KeyValueStore& store);
// Stores x clamped into 1..kMaxLevelNumber and flushes.
void WriteLevelPlayed(engine::KeyValueStore& store, int x);
// The highest level reached, with the same rules.
int ReadLevel(engine::KeyValueStore& store);
void WriteLevel(engine::KeyValueStore& store, int x);

}  // namespace Vessik::Duovex::progress
