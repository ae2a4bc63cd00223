/*
 * Turns stored values into what a caller asked for and decides what a write leaves behind. Integer
 * reads go through the text parser when the value is a text, while text reads and the grow-only
 * rule look at the held type alone.
 */
#include "engine/services/stored_value.hpp"

#include <charconv>

namespace engine {

namespace {
constexpr std::string_view kSpaces = " \t";
// Longer texts are never numbers; this bounds the work on a stored text of any size.
constexpr std::size_t kMaxNumberText = 32;
}  // namespace

std::optional<std::int32_t> ParseStoredInt(std::string_view text) {
  // Counted before trimming, so "12" padded to 33 characters is refused.
  if (text.size() > kMaxNumberText) return std::nullopt;
  const std::size_t first = text.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
  // from_chars takes a minus but no plus, so the plus is removed here; the second sign check keeps
  // "+-5" from reading as -5.
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  }
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The error code catches 2147483648; the end test catches "1e3", where parsing stops after the
  // 1.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<std::int32_t> StoredInt(const StoredValue& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) return *number;
  return ParseStoredInt(std::get<std::string>(value));
}

std::int32_t IntIn(const StoredMap& values, std::string_view key, std::int32_t defaultValue) {
  const auto it = values.find(key);
  return it == values.end() ? defaultValue : StoredInt(it->second).value_or(defaultValue);
}

std::string TextIn(const StoredMap& values, std::string_view key, std::string_view defaultValue) {
  const auto it = values.find(key);
  // An integer under the key is not turned into text: the default is returned.
  const auto* text = it == values.end() ? nullptr : std::get_if<std::string>(&it->second);
  return text ? *text : std::string(defaultValue);
}

std::vector<StoredEntry> EntriesOf(const StoredMap& values) {
  std::vector<StoredEntry> entries;
  entries.reserve(values.size());
  for (const auto& [key, value] : values) entries.push_back({key, value});
  return entries;
}

StoredValue GrownValue(const StoredMap& values, const GrowOnlyKeys& growOnly, std::string_view key,
                       StoredValue value) {
  const auto* next = std::get_if<std::int32_t>(&value);
  // An empty std::function throws when called, so it is tested first.
  if (next == nullptr || !growOnly || !growOnly(key)) return value;
  const auto it = values.find(key);
  const auto* held = it == values.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
  // Held 7, written 5: 7 stays. A held text "12" does not count, so 5 replaces it.
  if (held != nullptr && *held > *next) return *held;
  return value;
}

}  // namespace engine
