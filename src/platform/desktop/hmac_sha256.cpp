/*
 * Computes SHA-256 digests and, from them, HMAC-SHA256 codes. Message bytes gather in a 64-byte
 * block that is mixed into eight running words each time it fills; finishing pads the last block,
 * appends the message length and writes the words out big-endian. The HMAC hashes twice, the
 * second time over the first digest. A hash state serves one message: add its bytes in as many
 * pieces as needed, then finish once.
 */
#include "platform/desktop/hmac_sha256.hpp"

#include <bit>
#include <vector>

namespace platform {

namespace {

constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::size_t kBlock = 64;

// Between calls filled_ stays below kBlock, since Compress empties the block as soon as it is
// full. There is therefore room for the next byte, and for the 0x80 that Finish appends.
class Sha256State {
 public:
  void Add(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) {
      block_[filled_++] = b;
      if (filled_ == kBlock) Compress();
    }
    length_ += bytes.size();
  }

  Sha256Digest Finish() {
    // The padding below is written straight into block_, not through Add, so length_ counts
    // message bytes alone.
    const std::uint64_t bits = length_ * 8;
    block_[filled_++] = 0x80;
    // The length takes the last 8 bytes of a block. A 55-byte message leaves filled_ at 56 after
    // the 0x80 and ends in this block; a 56-byte one leaves 57, so this block is filled with zeros
    // and the length goes into one more.
    if (filled_ > kBlock - 8) {
      while (filled_ < kBlock) block_[filled_++] = 0;
      Compress();
    }
    while (filled_ < kBlock - 8) block_[filled_++] = 0;
    for (int i = 7; i >= 0; --i) block_[filled_++] = static_cast<std::uint8_t>(bits >> (i * 8));
    Compress();
    Sha256Digest out{};
    for (std::size_t i = 0; i < 8; ++i)
      for (std::size_t k = 0; k < 4; ++k) out[i * 4 + k] = static_cast<std::uint8_t>(h_[i] >> (24 - 8 * k));
    return out;
  }

 private:
  // Reads all 64 bytes of block_, so it may run only when the block is full.
  void Compress() {
    std::array<std::uint32_t, 64> w{};
    for (std::size_t i = 0; i < 16; ++i)
      w[i] = static_cast<std::uint32_t>(block_[i * 4]) << 24 |
             static_cast<std::uint32_t>(block_[i * 4 + 1]) << 16 |
             static_cast<std::uint32_t>(block_[i * 4 + 2]) << 8 | block_[i * 4 + 3];
    for (std::size_t i = 16; i < 64; ++i) {
      const std::uint32_t s0 = std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const std::uint32_t s1 = std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::array<std::uint32_t, 8> v = h_;
    for (std::size_t i = 0; i < 64; ++i) {
      const std::uint32_t s1 = std::rotr(v[4], 6) ^ std::rotr(v[4], 11) ^ std::rotr(v[4], 25);
      const std::uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
      const std::uint32_t t1 = v[7] + s1 + choice + kRound[i] + w[i];
      const std::uint32_t s0 = std::rotr(v[0], 2) ^ std::rotr(v[0], 13) ^ std::rotr(v[0], 22);
      const std::uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
      const std::uint32_t t2 = s0 + majority;
      // The new words are built from the old v before the assignment, so the shift by one place
      // overwrites nothing still needed.
      v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
    }
    for (std::size_t i = 0; i < 8; ++i) h_[i] += v[i];
    filled_ = 0;
  }

  std::array<std::uint32_t, 8> h_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::array<std::uint8_t, kBlock> block_{};
  std::size_t filled_ = 0;
  std::uint64_t length_ = 0;
};

}  // namespace

Sha256Digest Sha256(std::span<const std::uint8_t> message) {
  Sha256State s;
  s.Add(message);
  return s.Finish();
}

Sha256Digest HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message) {
  // A key longer than a block is its digest; a shorter one is padded with zeros.
  std::array<std::uint8_t, kBlock> padded{};
  // A key of exactly 64 bytes is used as it is; one of 65 becomes its 32-byte digest and 32 zeros.
  if (key.size() > kBlock) {
    const Sha256Digest hashed = Sha256(key);
    std::copy(hashed.begin(), hashed.end(), padded.begin());
  } else {
    std::copy(key.begin(), key.end(), padded.begin());
  }
  std::array<std::uint8_t, kBlock> inner{}, outer{};
  for (std::size_t i = 0; i < kBlock; ++i) {
    inner[i] = padded[i] ^ 0x36;
    outer[i] = padded[i] ^ 0x5c;
  }
  Sha256State first;
  first.Add(inner);
  first.Add(message);
  const Sha256Digest innerDigest = first.Finish();
  Sha256State second;
  second.Add(outer);
  second.Add(innerDigest);
  return second.Finish();
}

}  // namespace platform
