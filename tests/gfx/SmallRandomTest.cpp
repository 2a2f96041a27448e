#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/gfx/SmallRandom.h"

using engine::gfx::SmallRandom;

namespace {

std::uint32_t Bits(float x) {
  std::uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// Particles draw with Unit: it must follow Range(0, 1)'s stream to the bit, or every emitted
// particle would move.
TEST(SmallRandomTest, UnitIsRangeZeroToOneToTheBit) {
  for (std::uint32_t seed : {0u, 1u, 7919u, 0xdeadbeefu}) {
    SmallRandom a(seed), b(seed);
    for (int i = 0; i < 100000; ++i) {
      const float u = a.Unit();
      ASSERT_EQ(Bits(u), Bits(b.Range(0.0f, 1.0f))) << "seed " << seed << " draw " << i;
      ASSERT_GE(u, 0.0f);
      ASSERT_LT(u, 1.0f);
    }
  }
}

}  // namespace
