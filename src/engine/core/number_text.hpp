#pragma once
// Numbers read from and written to text with no locale and no surrounding blanks: the whole text must be
// the number. Floating-point values go through std::from_chars/to_chars where the standard library has
// them and through a portable round-trip otherwise (the WebAssembly toolchain's library lacks them).

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace engine {

bool ParseFloat(std::string_view text, float& out);
bool ParseFloat(std::string_view text, double& out);

// The shortest text that reads back as exactly `value` ("0.25", "1e-07").
std::string ShortestText(float value);

// The portable forms behind the two above, compiled everywhere so that they are checked against the
// standard library's where that has both.
bool ParseFloatPortable(std::string_view text, double& out);
bool ParseFloatPortable(std::string_view text, float& out);
std::string ShortestTextPortable(float value);

// The whole text as a number of type T: "-5" and "1.5" read, "+5", " 7" and "1.0x" do not.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    return ParseFloat(text, out);
  } else {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
  }
}

}  // namespace engine
