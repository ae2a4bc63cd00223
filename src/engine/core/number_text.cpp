#include "engine/core/number_text.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace engine {

namespace {

// strtod accepts more than from_chars: leading blanks, a plus sign, hexadecimal. Those are refused here
// so that both forms read the same texts.
bool PlainDecimal(std::string_view text) {
  if (text.empty()) return false;
  const char first = text.front();
  if (first == '+' || first == ' ' || first == '\t' || first == '\n' || first == '\r' || first == '\f' ||
      first == '\v')
    return false;
  return text.find_first_of("xX") == std::string_view::npos;
}

// The widest whole numbers and powers of ten that T holds exactly.
template <class T>
struct ExactIn;
template <>
struct ExactIn<double> {
  static constexpr std::uint64_t kMaxDigits = std::uint64_t{1} << 53;
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
};
template <>
struct ExactIn<float> {
  static constexpr std::uint64_t kMaxDigits = std::uint64_t{1} << 24;
  static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
};

// The texts data files hold ("0.35", "-12.5", "2e-3") read without strtod, whose C library works in
// software 128-bit arithmetic: when a decimal's digits and its power of ten are both exact in T, one
// multiplication or division gives the correctly rounded value, the one strtod gives. Nullopt for any other
// text (more digits, a far exponent, anything but a plain decimal), which strtod then reads.
template <class T>
std::optional<T> ParseExactDecimal(std::string_view text) {
  constexpr int kMaxSignificant = 19;  // a whole number of 19 digits fits in 64 bits
  std::size_t i = 0;
  const std::size_t n = text.size();
  const bool negative = n > 0 && text[0] == '-';
  if (negative) ++i;
  std::uint64_t digits = 0;
  int significant = 0;
  int exponent = 0;
  bool anyDigit = false;
  bool point = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    anyDigit = true;
    if (point) --exponent;
    if (digits == 0 && c == '0') continue;  // a leading zero is no significant digit
    if (++significant > kMaxSignificant) return std::nullopt;
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (!anyDigit) return std::nullopt;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    const bool below = i < n && text[i] == '-';
    if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == n) return std::nullopt;
    int power = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
      power = power * 10 + (text[i] - '0');
      if (power > 1000) return std::nullopt;
    }
    exponent += below ? -power : power;
  }
  constexpr int kMaxPower = static_cast<int>(std::size(ExactIn<T>::kPowers)) - 1;
  if (i != n || digits > ExactIn<T>::kMaxDigits || exponent > kMaxPower || exponent < -kMaxPower)
    return std::nullopt;
  T value = static_cast<T>(digits);
  if (exponent < 0) {
    value /= ExactIn<T>::kPowers[-exponent];
  } else {
    value *= ExactIn<T>::kPowers[exponent];
  }
  return negative ? -value : value;
}

template <class T, class Convert>
bool ParsePortable(std::string_view text, T& out, Convert convert) {
  if (const std::optional<T> exact = ParseExactDecimal<T>(text)) {
    out = *exact;
    return true;
  }
  if (!PlainDecimal(text)) return false;
  const std::string copy(text);  // strtod needs the terminating zero
  char* stop = nullptr;
  errno = 0;
  const T value = convert(copy.c_str(), &stop);
  if (errno == ERANGE || stop != copy.c_str() + copy.size()) return false;
  out = value;
  return true;
}

#if defined(__cpp_lib_to_chars)
template <class T>
bool ParseStandard(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}
#endif

}  // namespace

bool ParseFloatPortable(std::string_view text, double& out) {
  return ParsePortable(text, out, [](const char* s, char** e) { return std::strtod(s, e); });
}

bool ParseFloatPortable(std::string_view text, float& out) {
  return ParsePortable(text, out, [](const char* s, char** e) { return std::strtof(s, e); });
}

std::string ShortestTextPortable(float value) {
  char text[32];
  // The fewest significant digits that read back as the same float; 9 always do.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

#if defined(__cpp_lib_to_chars)
bool ParseFloat(std::string_view text, float& out) { return ParseStandard(text, out); }
bool ParseFloat(std::string_view text, double& out) { return ParseStandard(text, out); }
std::string ShortestText(float value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}
#else
bool ParseFloat(std::string_view text, float& out) { return ParseFloatPortable(text, out); }
bool ParseFloat(std::string_view text, double& out) { return ParseFloatPortable(text, out); }
std::string ShortestText(float value) { return ShortestTextPortable(value); }
#endif

}  // namespace engine
