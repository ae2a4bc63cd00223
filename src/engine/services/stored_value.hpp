#pragma once
// Reading stored values by what they hold. Another tool (or an older game) may have kept a number as the text
// "12"; such a text still reads as the number, so the value is used rather than ignored and overwritten.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/kv_store.hpp"

namespace engine {

// The 32-bit integer a text spells: optional spaces, an optional sign, decimal digits, optional spaces,
// within the 32-bit range. Nothing for anything else (empty, fractions, hexadecimal, "1e3", out of range).
std::optional<std::int32_t> ParseStoredInt(std::string_view text);

// The value as an integer: an integer as it is, a text through ParseStoredInt.
std::optional<std::int32_t> StoredInt(const StoredValue& value);

// The reads every store answers from its values in memory, with the rules of KeyValueStore.
using StoredMap = std::map<std::string, StoredValue, std::less<>>;
std::int32_t IntIn(const StoredMap& values, std::string_view key, std::int32_t defaultValue);
std::string TextIn(const StoredMap& values, std::string_view key, std::string_view defaultValue);
std::vector<StoredEntry> EntriesOf(const StoredMap& values);

// What a write of `value` under `key` leaves: `value`, unless `growOnly` names the key and both it and the
// value held are integers, the held one larger.
StoredValue GrownValue(const StoredMap& values, const GrowOnlyKeys& growOnly, std::string_view key,
                       StoredValue value);

}  // namespace engine
