#pragma once
// A check of whole-number options whose error reads as a person would write it: CLI11's own
// NonNegativeNumber and PositiveNumber name their upper bound as the largest double, 309 digits long.

#include <CLI/CLI.hpp>
#include <charconv>
#include <string>

namespace Vessik::Duovex {

// Accepts a decimal whole number of at least `least` ("--frames: '-1' is not a whole number of 0 or more").
inline CLI::Validator WholeNumberFrom(long long least) {
  const std::string want = "a whole number of " + std::to_string(least) + " or more";
  return CLI::Validator(
      [least, want](std::string& text) -> std::string {
        long long value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || stop != end || value < least)
          return "'" + text + "' is not " + want;
        return {};
      },
      "INT>=" + std::to_string(least));
}

}  // namespace Vessik::Duovex
