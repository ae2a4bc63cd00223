#pragma once
// The values a store answers reads from, and the changes to them not yet written: both stores keep the two
// side by side, so every write goes through here.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/stored_value.hpp"

namespace platform::sqlite {

// Key -> value to write, or nothing for a delete.
using PendingChanges = std::map<std::string, std::optional<engine::StoredValue>, std::less<>>;

// A counter named by `growOnly` keeps the larger of the held and the written integer.
inline void SetAndRecord(engine::StoredMap& values, PendingChanges& changes,
                         const engine::GrowOnlyKeys& growOnly, std::string_view key,
                         engine::StoredValue value) {
  engine::StoredValue kept = engine::GrownValue(values, growOnly, key, std::move(value));
  std::string ownedKey(key);
  changes.insert_or_assign(ownedKey, kept);
  values.insert_or_assign(std::move(ownedKey), std::move(kept));
}

// Deleting an absent key records nothing.
inline void DeleteAndRecord(engine::StoredMap& values, PendingChanges& changes, std::string_view key) {
  const auto it = values.find(key);
  if (it == values.end()) return;
  values.erase(it);
  changes.insert_or_assign(std::string(key), std::nullopt);
}

}  // namespace platform::sqlite
