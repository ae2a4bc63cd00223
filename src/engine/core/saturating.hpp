#pragma once
// Counters kept in 32 bits (stored progress, ad counts) that another tool may have set to the type's limit:
// adding to them stops at the limit instead of overflowing.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace engine
