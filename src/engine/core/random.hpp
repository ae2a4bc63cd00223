#pragma once
// The engine's one random generator (xoshiro128**, seeded through splitmix64): the same seed gives the same
// sequence on every machine, so a seed fixes a whole run.

#include <cstdint>

namespace engine {

class Random {
 public:
  static constexpr std::uint64_t kDefaultSeed = 20261223;

  explicit Random(std::uint64_t seed = kDefaultSeed) { Seed(seed); }
  void Seed(std::uint64_t seed);

  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float in [0, 1).
  float Value();
  std::uint32_t NextU32();

 private:
  std::uint32_t s_[4];
};

}  // namespace engine
