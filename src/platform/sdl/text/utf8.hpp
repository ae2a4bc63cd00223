#pragma once
// UTF-8 <-> code points for the text backend. Decoding never fails: labels come from data files and formatted
// numbers, and a bad byte must show as a replacement mark, not stop the label or read past the end.

#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Decodes `utf8`, turning every ill-formed sequence (stray continuation bytes, truncated or overlong
// sequences, surrogates, values above U+10FFFF) into one U+FFFD per maximal bad subpart, as Unicode
// recommends.
std::u32string DecodeUtf8Lossy(std::string_view utf8);

void AppendUtf8(std::string& out, char32_t c);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace platform
