/*
 * Converts 128-bit identifiers to and from hex text and keeps a random one in the key-value store.
 * The kept text is parsed only to check it: a valid one is returned as stored, anything else is
 * replaced.
 */
#include "platform/local/stored_device_id.hpp"

#include <random>

#include "engine/services/device_identity.hpp"
#include "engine/services/kv_store.hpp"

namespace platform {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string RandomId() {
  std::random_device device;
  Id128 id{};
  for (std::uint8_t& b : id) b = static_cast<std::uint8_t>(device() & 0xff);
  // These two bytes carry the UUID's version and variant: 0xab becomes 0x4b here, and 0xff becomes
  // 0xbf below.
  id[6] = static_cast<std::uint8_t>((id[6] & 0x0f) | 0x40);
  id[8] = static_cast<std::uint8_t>((id[8] & 0x3f) | 0x80);
  return Hex(id.data(), id.size());
}

}  // namespace

std::optional<Id128> ParseId128(std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  if (text.size() != 32) return std::nullopt;
  Id128 id{};
  for (std::size_t i = 0; i < 16; ++i) {
    const int hi = HexValue(text[2 * i]);
    const int lo = HexValue(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    id[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return id;
}

std::string Hex(const std::uint8_t* bytes, std::size_t n) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0x0f];
  }
  return out;
}

std::string KeptRandomDeviceId(engine::KeyValueStore& store) {
  std::string kept = store.GetString(kDeviceIdKey, "");
  if (ParseId128(kept)) return kept;
  kept = RandomId();
  store.SetString(kDeviceIdKey, kept);
  // An identifier that was not saved would differ in the next run, so none is returned.
  if (!store.Flush()) throw engine::DeviceIdError("the new device identifier could not be saved");
  return kept;
}

}  // namespace platform
