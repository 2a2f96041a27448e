#pragma once
#include <cstdint>

namespace engine {

// A uniform random source (xoshiro256**): the same seed gives the same sequence on every
// platform, unlike the standard distributions, whose results vary between libraries.
class Random {
 public:
  // Seeded from the operating system's entropy.
  Random();
  explicit Random(std::uint64_t seed);

  void Seed(std::uint64_t seed);

  std::uint64_t NextU64();
  std::uint32_t NextU32() { return static_cast<std::uint32_t>(NextU64() >> 32); }

  // A float in [0, 1], both ends included.
  float Value();
  // A float between min and max, both included (either order).
  float Range(float min, float max);
  // A whole number in [min, max): max is excluded; min when the two are equal; when max < min,
  // a number in (max, min].
  int Range(int min, int max);
  // Uniform in [0, n) for n > 0, without modulo bias.
  std::uint64_t Below(std::uint64_t n);

 private:
  std::uint64_t s_[4];
};

}  // namespace engine
