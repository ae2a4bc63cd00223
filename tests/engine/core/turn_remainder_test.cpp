// The quick remainder of a turn must be the library's to the bit, in float and in double.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/core/math.hpp"

namespace engine {
namespace {

template <class T>
void ExpectLibraryBits(T degrees) {
  const T quick = RemainderOfTurn(degrees);
  const T library = std::remainder(degrees, T(360));
  if (std::isnan(library)) {
    EXPECT_TRUE(std::isnan(quick)) << degrees;
    return;
  }
  using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
  EXPECT_EQ(std::bit_cast<Bits>(quick), std::bit_cast<Bits>(library)) << degrees;
}

template <class T>
void ExpectLibraryBitsAround(T degrees) {
  T below = degrees;
  T above = degrees;
  for (int i = 0; i < 64; ++i) {
    ExpectLibraryBits(below);
    ExpectLibraryBits(above);
    below = std::nextafter(below, -std::numeric_limits<T>::infinity());
    above = std::nextafter(above, std::numeric_limits<T>::infinity());
  }
}

TEST(RemainderOfTurnTest, MatchesTheLibraryAtTheEdgesAndAcrossTurns) {
  // The edges of each shortcut, the half turns whose quotient rounds to even, and a few far angles.
  for (const double edge :
       {0.0, 180.0, -180.0, 360.0, -360.0, 540.0, -540.0, 720.0, -720.0, 900.0, 1e7, -1e9}) {
    ExpectLibraryBitsAround(static_cast<float>(edge));
    ExpectLibraryBitsAround(edge);
  }
  for (int i = -4000; i <= 4000; ++i) {
    ExpectLibraryBits(static_cast<float>(i) * 0.2371f);
    ExpectLibraryBits(static_cast<double>(i) * 0.2371);
  }
  ExpectLibraryBits(std::numeric_limits<float>::quiet_NaN());
  ExpectLibraryBits(std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace engine
