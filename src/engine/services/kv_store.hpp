#pragma once
// The per-device key-value store: 32-bit signed integers and texts under text keys. Reads name the value to
// return when the key is absent (or holds the other type); an absent key is never an error, and an integer
// read of a text that spells a 32-bit number (such as "12") returns that number. Writes stay in memory until
// Flush(), which makes every change since the last flush durable at once, or none of them.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using StoredValue = std::variant<std::int32_t, std::string>;

// Says which keys hold counters that only grow (the highest level reached, mission counts). A store given it
// keeps, under such a key, the larger of the integer it holds and the integer written, in memory and in its
// file: a writer that knew less, or wrote late, never takes progress back. Empty: every write takes effect.
using GrowOnlyKeys = std::function<bool(std::string_view key)>;

struct StoredEntry {
  std::string key;
  StoredValue value;
  friend bool operator==(const StoredEntry&, const StoredEntry&) = default;
};

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  // Every key with its current (possibly not yet flushed) value, sorted by key.
  virtual std::vector<StoredEntry> Entries() const = 0;

  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;

  // Writes pending changes out. Returns false when they could not be written; they then stay pending.
  virtual bool Flush() = 0;
};

// A store kept only in memory: what tests use, and the fallback when no store file can be had.
class MemoryStore : public KeyValueStore {
 public:
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool HasKey(std::string_view key) const override;
  std::vector<StoredEntry> Entries() const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  bool Flush() override;

  int flushCount() const { return flushCount_; }
  // The values as of the last flush: what a restart would find.
  const std::map<std::string, StoredValue, std::less<>>& flushed() const { return flushed_; }

 private:
  std::map<std::string, StoredValue, std::less<>> values_;
  std::map<std::string, StoredValue, std::less<>> flushed_;
  int flushCount_ = 0;
};

}  // namespace engine
