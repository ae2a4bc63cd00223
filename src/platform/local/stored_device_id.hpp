#pragma once
// 128-bit identifiers as 32 lowercase hex digits, and the random device identifier made once and kept in
// the store where the platform has no id of its own to derive one from.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class KeyValueStore;
}

namespace platform {

// The store key of the random identifier.
inline constexpr const char* kDeviceIdKey = "DeviceID";

using Id128 = std::array<std::uint8_t, 16>;

// The 16 bytes of 32 hex digits (either case, a trailing newline allowed); nullopt for anything else.
std::optional<Id128> ParseId128(std::string_view text);
std::string Hex(const std::uint8_t* bytes, std::size_t n);

// The identifier kept under kDeviceIdKey, made (a random version 4 UUID's bits) and saved when there is
// none; throws engine::DeviceIdError when a new one cannot be saved.
std::string KeptRandomDeviceId(engine::KeyValueStore& store);

}  // namespace platform
