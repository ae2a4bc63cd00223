#include "engine/core/number_text.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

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

template <class T, class Convert>
bool ParsePortable(std::string_view text, T& out, Convert convert) {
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
