#pragma once
// HMAC-SHA256 (RFC 2104 over FIPS 180-4's SHA-256), for the machine's app-specific id: a few dozen lines
// here rather than a library mapped before main() for one digest a run.

#include <array>
#include <cstdint>
#include <span>

namespace platform {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(std::span<const std::uint8_t> message);
Sha256Digest HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);

}  // namespace platform
