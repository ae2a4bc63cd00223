// Decoding a stored value of the progress file: the first byte picks the column's type, the rest is its
// integer (8 bytes) or its text. Any input decodes or is left out, never a crash.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/services/stored_value.hpp"
#include "platform/sqlite/stored_column.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using platform::sqlite::ColumnKind;
  const auto kind = static_cast<ColumnKind>(data[0] % 5);
  std::int64_t integer = 0;
  std::memcpy(&integer, data + 1, std::min<std::size_t>(size - 1, sizeof integer));
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto decoded = platform::sqlite::DecodeColumn(kind, integer, text);
  if (decoded.value) (void)engine::StoredInt(*decoded.value);
  (void)engine::ParseStoredInt(text);
  return 0;
}
