#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/SmallRandom.h"
#include "engine/gfx/TurnSinCos.h"

using engine::gfx::TurnSinCos;

namespace {

// Emission angles are drawn as fractions of a turn with 24 random bits: every such fraction
// near the quarter turns (where the reduction switches) and a spread of random ones must give
// the sine and cosine of the angle, worked out in double, to within two float roundings.
TEST(TurnSinCosTest, MatchesTheSineAndCosineOfTheAngleAllRoundTheTurn) {
  const auto check = [](float u) {
    float s, c;
    TurnSinCos(u, s, c);
    const double a = 2.0 * 3.14159265358979323846 * static_cast<double>(u);
    EXPECT_NEAR(s, std::sin(a), 2.4e-7) << "u " << u;
    EXPECT_NEAR(c, std::cos(a), 2.4e-7) << "u " << u;
  };
  constexpr float kStep = 1.0f / 16777216.0f;
  for (float quarter : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
    for (int i = -64; i <= 64; ++i) {
      const float u = quarter + i * kStep;
      if (u >= 0.0f && u < 1.0f) check(u);
    }
  // Halfway between quarters too: the reduction's other end.
  for (float eighth : {0.125f, 0.375f, 0.625f, 0.875f})
    for (int i = -64; i <= 64; ++i) check(eighth + i * kStep);
  engine::gfx::SmallRandom rng(2024);
  for (int i = 0; i < 200000; ++i) check(rng.Range(0.0f, 1.0f));
}

}  // namespace
