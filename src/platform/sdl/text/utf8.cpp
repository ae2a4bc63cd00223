/*
 * Converts between UTF-8 and code points without ever failing: malformed bytes and invalid code
 * points become kReplacementCharacter. Decoding takes the sequence length and the second byte's
 * range from the lead byte, then gathers six bits from each further byte.
 */
#include "platform/sdl/text/utf8.hpp"

namespace platform {
namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the sequence that lead byte `b` starts, and the allowed range of its second byte (which rules out
// overlong forms, surrogates and values above U+10FFFF). Zero length: `b` cannot start a sequence.
struct LeadByte {
  int length;
  unsigned char secondMin;
  unsigned char secondMax;
};

LeadByte Classify(unsigned char b) {
  if (b < 0x80) return {1, 0, 0};
  // C0 and C1 are left out because they could only start overlong forms.
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  // Must precede the E1 to EF test, which would also match ED and let surrogates through.
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

std::u32string DecodeUtf8Lossy(std::string_view utf8) {
  std::u32string out;
  // Each code point uses at least one byte, so this is always enough.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const LeadByte kind = Classify(lead);
    if (kind.length == 1) {
      out.push_back(lead);
      ++i;
      continue;
    }
    if (kind.length == 0) {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0F and value goes 0x2,
    // 0x82, 0x20AC.
    char32_t value = lead & (0xFF >> (kind.length + 1));
    std::size_t used = 1;
    bool complete = true;
    for (; used < static_cast<std::size_t>(kind.length); ++used) {
      if (i + used >= utf8.size()) {
        complete = false;
        break;
      }
      const auto b = static_cast<unsigned char>(utf8[i + used]);
      const bool inRange = used == 1 ? (b >= kind.secondMin && b <= kind.secondMax) : IsContinuation(b);
      if (!inRange) {
        complete = false;
        break;
      }
      value = (value << 6) | (b & 0x3F);
    }
    out.push_back(complete ? value : kReplacementCharacter);
    // After a broken sequence only the accepted bytes are skipped, and the offending one is read
    // again as a lead: E2 82 41 gives one replacement character and then "A".
    i += used;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Surrogates and values past U+10FFFF have no UTF-8 form, so replacing them keeps the output
  // well formed.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  // A lower bound, exact for ASCII; longer characters make the string grow.
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

}  // namespace platform
