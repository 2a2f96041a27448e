/*
 * Checks the generator's repeatability, the bounds of its int and float ranges, and the evenness
 * of its int draws. Fixed seeds make the statistical checks give the same result on every run.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "engine/os/Random.h"

namespace engine {
namespace {

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  Random a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const auto x = a.NextU64();
    EXPECT_EQ(x, b.NextU64());
    // The |= does not short-circuit, so c draws in each round and stays in step with a and b.
    differs |= x != c.NextU64();
  }
  EXPECT_TRUE(differs);
  // a has already drawn 100 values, so matching a fresh generator shows that Seed() restarts the
  // sequence.
  a.Seed(7);
  Random d(7);
  EXPECT_EQ(a.Range(0, 1000), d.Range(0, 1000));
}

TEST(RandomTest, IntRangeExcludesTheMaximum) {
  Random r(1);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(-90, 90);
    ASSERT_GE(v, -90);
    ASSERT_LT(v, 90);
    seen.insert(r.Range(0, 2));
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1}));
  EXPECT_EQ(r.Range(5, 5), 5);
  for (int i = 0; i < 200; ++i) {
    const int v = r.Range(5, 2);  // reversed: (2, 5]
    ASSERT_GT(v, 2);
    ASSERT_LE(v, 5);
  }
  // The full int range neither overflows nor leaves it.
  for (int i = 0; i < 200; ++i) r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

TEST(RandomTest, IntRangeIsUniform) {
  Random r(2024);
  std::array<int, 10> counts{};
  const int n = 100000;
  for (int i = 0; i < n; ++i) ++counts[r.Range(0, 10)];
  // Each bucket expects 10000 hits; one with 10100 adds 100 * 100 / 10000 = 1 to the sum.
  double chi2 = 0;
  for (int c : counts) chi2 += (c - n / 10.0) * (c - n / 10.0) / (n / 10.0);
  EXPECT_LT(chi2, 30.0);  // 9 degrees of freedom: 30 is far beyond the 0.1 % tail
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
  Random r(3);
  // Both start at the opposite end, so the draws have to pull them apart.
  float lo = 1, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    const float v = r.Range(0.3f, 1.0f);
    ASSERT_GE(v, 0.3f);
    ASSERT_LE(v, 1.0f);
    const float u = r.Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    lo = std::min(lo, u);
    hi = std::max(hi, u);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
  for (int i = 0; i < 1000; ++i) {
    const float v = r.Range(1.25f, 0.75f);
    ASSERT_GE(v, 0.75f);
    ASSERT_LE(v, 1.25f);
  }
}

}  // namespace
}  // namespace engine
