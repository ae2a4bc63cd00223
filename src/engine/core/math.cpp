/*
 * Parses a hex colour into channels from 0 to 1, and writes to out only once the whole text is
 * accepted.
 */
#include "engine/core/math.hpp"

#include <cstring>

namespace engine {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool ParseColor(const char* text, Color& out) {
  if (text == nullptr || text[0] != '#') return false;
  const size_t length = std::strlen(text + 1);
  if (length != 6 && length != 8) return false;
  // With six digits the alpha stays 1: "#ff0000" gives 1, 0, 0, 1.
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (size_t i = 0; i < length / 2; ++i) {
    const int hi = HexDigit(text[1 + 2 * i]);
    const int lo = HexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    // "80" is 8 * 16 + 0 = 128, so about 0.502.
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace engine
