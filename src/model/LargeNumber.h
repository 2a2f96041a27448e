#pragma once
#include <array>
#include <cstdint>

// Decimal-digit helpers and random numbers of a given digit count for 64-bit masses.
// Random digits come from the injected random source (engine::Os).
class LargeNumber {
 public:
  static constexpr int maxDigit = 18;
  static constexpr int fullDigit = 19;
  // digits[0] = 0, digits[k] = 10^(k-1): the value of a 1 in the k-th place from the right.
  static constexpr std::array<std::uint64_t, 20> digits = [] {
    std::array<std::uint64_t, 20> d{};
    std::uint64_t v = 1;
    for (int k = 1; k < 20; ++k, v *= 10) d[k] = v;
    return d;
  }();

  static int GetDigit(std::uint64_t number);
  static int GetFirstDigit(std::uint64_t number);
  static std::uint64_t GetRandom(int digitCount);
};
