#pragma once
// Turning one stored column of a progress file into a value. The file may have been written by another tool:
// a value of a foreign type costs only its own key, never the rest of the file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/kv_store.hpp"

namespace platform::sqlite {

enum class ColumnKind { Integer, Real, Text, Blob, Null };

struct DecodedColumn {
  std::optional<engine::StoredValue> value;  // nothing: the key is left out
  std::string note;                          // why the value was changed or left out; empty when taken as is
};

// An integer is kept, clamped into the 32-bit range (with a note) when it lies outside it; a text is kept as
// it is; a real, a blob or a null is left out with a note. `integer` is read for Integer, `text` for Text.
DecodedColumn DecodeColumn(ColumnKind kind, std::int64_t integer, std::string_view text);

}  // namespace platform::sqlite
