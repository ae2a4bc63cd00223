/*
 * Answers reads from one live map and copies that map whole on a flush, so later writes and
 * deletions show in reads but not in the flushed copy.
 */
#include "engine/services/kv_store.hpp"

#include "engine/services/stored_value.hpp"

namespace engine {

std::int32_t MemoryStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return IntIn(values_, key, defaultValue);
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return TextIn(values_, key, defaultValue);
}

bool MemoryStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<StoredEntry> MemoryStore::Entries() const { return EntriesOf(values_); }

// Replaces whatever the key held, even a text or a larger number; no grow-only rule is applied
// here.
void MemoryStore::SetInt(std::string_view key, std::int32_t value) { values_[std::string(key)] = value; }

void MemoryStore::SetString(std::string_view key, std::string_view value) {
  values_[std::string(key)] = std::string(value);
}

void MemoryStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

bool MemoryStore::Flush() {
  // Copying the whole map also drops keys deleted since the last flush.
  flushed_ = values_;
  ++flushCount_;
  return true;
}

}  // namespace engine
