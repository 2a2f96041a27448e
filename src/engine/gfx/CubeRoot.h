#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine::gfx {

// The cube root as glibc's cbrtf works it out, to the bit, without its calls to frexpf
// and ldexpf: particle bursts take one per particle. Positive normal numbers go the quick way,
// anything else to std::cbrt.
inline float CubeRoot(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const std::uint32_t biased = bits >> 23;
  if (biased == 0 || biased >= 255) return std::cbrt(x);  // zero, subnormal, negative, inf, nan
  // x = m * 2^e with m in [0.5, 1).
  const int e = static_cast<int>(biased) - 126;
  const std::uint32_t mbits = (bits & 0x007fffffu) | (126u << 23);
  float m;
  std::memcpy(&m, &mbits, sizeof m);
  static constexpr double kThird[5] = {1.0 / 1.5874010519681994748, 1.0 / 1.2599210498948731648, 1.0,
                                       1.2599210498948731648, 1.5874010519681994748};
  // A quadratic guess, one Halley step in double, rounded to float at the same places.
  const float u = static_cast<float>(0.492659620528969547 + (0.697570460207922770 - 0.191502161678719066 * m) * m);
  const float u3 = u * u * u;
  const float root = static_cast<float>(u * (u3 + 2.0 * m) / (2.0 * u3 + m) * kThird[2 + e % 3]);
  // Scale by 2^(e / 3) (truncated, as the remainder above): exact, the result stays normal.
  std::uint32_t rbits;
  std::memcpy(&rbits, &root, sizeof rbits);
  rbits += static_cast<std::uint32_t>(e / 3) << 23;
  float out;
  std::memcpy(&out, &rbits, sizeof out);
  return out;
}

}  // namespace engine::gfx
