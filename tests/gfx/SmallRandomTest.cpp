#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "engine/gfx/SmallRandom.h"

using engine::gfx::SmallRandom;

namespace {

// Particles draw with Unit: it must follow Range(0, 1)'s stream to the bit, or every emitted
// particle would move.
TEST(SmallRandomTest, UnitIsRangeZeroToOneToTheBit) {
  for (std::uint32_t seed : {0u, 1u, 7919u, 0xdeadbeefu}) {
    SmallRandom a(seed), b(seed);
    for (int i = 0; i < 100000; ++i) {
      const float u = a.Unit();
      ASSERT_EQ(std::bit_cast<std::uint32_t>(u), std::bit_cast<std::uint32_t>(b.Range(0.0f, 1.0f)))
          << "seed " << seed << " draw " << i;
      ASSERT_GE(u, 0.0f);
      ASSERT_LT(u, 1.0f);
    }
  }
}

}  // namespace
