#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/gfx/CubeRoot.h"

using engine::gfx::CubeRoot;

namespace {

std::uint32_t Bits(float x) {
  std::uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// Particles must land exactly where the library's cube root put them: a sweep over the positive
// normal numbers, one in 997 (so every exponent and remainder mod 3, and mantissas all over).
TEST(CubeRootTest, MatchesTheLibraryToTheBitOverThePositiveNormals) {
  int differ = 0;
  for (std::uint64_t b = 0x00800000u; b < 0x7f800000u; b += 997) {
    float x;
    const auto bits = static_cast<std::uint32_t>(b);
    std::memcpy(&x, &bits, sizeof x);
#if defined(__GLIBC__)
    const bool same = Bits(CubeRoot(x)) == Bits(std::cbrt(x));
#else
    // Another C library rounds its own way: within a unit in the last place of it.
    const bool same = std::abs(static_cast<std::int64_t>(Bits(CubeRoot(x))) - static_cast<std::int64_t>(Bits(std::cbrt(x)))) <= 1;
#endif
    if (!same && ++differ <= 5) ADD_FAILURE() << "x = " << x;
  }
  EXPECT_EQ(differ, 0);
}

TEST(CubeRootTest, EdgesAndValuesOffTheQuickPath) {
  const float inf = std::numeric_limits<float>::infinity();
  for (float x : {1.0f, 8.0f, 0.125f, 1e-30f, 3e38f, std::numeric_limits<float>::min(),
                  std::numeric_limits<float>::max(), 0.0f, -0.0f, -27.0f, 1e-41f, inf, -inf}) {
    EXPECT_EQ(Bits(CubeRoot(x)), Bits(std::cbrt(x))) << x;
  }
  EXPECT_EQ(CubeRoot(8.0f), 2.0f);
  EXPECT_EQ(CubeRoot(-27.0f), -3.0f);
  EXPECT_TRUE(std::isnan(CubeRoot(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
