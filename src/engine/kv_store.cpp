/*
 * Keeps key-value pairs in memory: reads and writes work on the live map, and Flush copies the
 * whole map aside, so later writes do not reach the flushed copy until the next Flush.
 */
#include "engine/kv_store.hpp"

#include "engine/stored_value.hpp"

namespace engine {

std::int32_t MemoryStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // A key that is present still gives the default when StoredInt gets no integer from its value.
  return StoredInt(it->second).value_or(defaultValue);
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  // A value of another type, such as one set by SetInt, is not converted to text: the default
  // comes back.
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

bool MemoryStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<StoredEntry> MemoryStore::Entries() const {
  std::vector<StoredEntry> out;
  out.reserve(values_.size());
  for (const auto& [k, v] : values_) out.push_back({k, v});
  return out;
}

void MemoryStore::SetInt(std::string_view key, std::int32_t value) { values_[std::string(key)] = value; }

void MemoryStore::SetString(std::string_view key, std::string_view value) {
  values_[std::string(key)] = std::string(value);
}

void MemoryStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

bool MemoryStore::Flush() {
  flushed_ = values_;
  ++flushCount_;
  return true;
}

}  // namespace engine
