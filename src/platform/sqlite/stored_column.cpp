/*
 * Maps the type and content of one SQLite column to a value the store can hold, or to no value
 * plus a note that says why.
 */
#include "platform/sqlite/stored_column.hpp"

#include <algorithm>
#include <limits>

namespace platform::sqlite {

DecodedColumn DecodeColumn(ColumnKind kind, std::int64_t integer, std::string_view text) {
  DecodedColumn out;
  switch (kind) {
    case ColumnKind::Integer: {
      constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
      constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
      // Clamped while still 64 bits wide, so the cast below cannot change the number: 3000000000
      // becomes 2147483647 with a note, and -5 passes through without one.
      const std::int64_t clamped = std::clamp(integer, kLow, kHigh);
      if (clamped != integer) out.note = "outside the 32-bit range, read as " + std::to_string(clamped);
      out.value = static_cast<std::int32_t>(clamped);
      break;
    }
    case ColumnKind::Text:
      // The view is only borrowed from the caller, so the value takes its own copy.
      out.value = std::string(text);
      break;
    case ColumnKind::Real:
      out.note = "a real number, neither an integer nor a text; the key is left out";
      break;
    case ColumnKind::Blob:
      out.note = "a blob, neither an integer nor a text; the key is left out";
      break;
    case ColumnKind::Null:
      out.note = "empty (null); the key is left out";
      break;
  }
  return out;
}

}  // namespace platform::sqlite
