// Mass limits, mass texts, random masses, digit helpers and the growth timer.
#include <gtest/gtest.h>

#include "engine/os/TestOs.h"
#include "model/GrowTime.h"
#include "model/LargeNumber.h"
#include "model/Planet.h"

namespace {

using GameDefine::Planet;
constexpr std::uint64_t kMax = 1000000000000000000ULL;

TEST(Planet, AddMassSaturatesWithoutWrapping) {
  // The last row shows why the ceiling must be tested without trusting the sum: 10 + UINT64_MAX
  // wraps to 9 in 64 bits, which looks small. A current value already above kMax comes down to it
  // even when 0 is added.
  struct Case { std::uint64_t current, add, result; } cases[] = {
      {500000000000000000ULL, 600000000000000000ULL, kMax},
      {1, 2, 3},
      {kMax - 1, 1, kMax},
      {UINT64_MAX, 0, kMax},
      {10, UINT64_MAX, kMax},
  };
  for (const auto& c : cases) {
    std::uint64_t m = c.current;
    Planet::AddMass(m, c.add);
    EXPECT_EQ(m, c.result) << c.current << " + " << c.add;
  }
}

// earnedMass and the belongsToMasterSolar hook are static and outlive the test, so its last two
// lines reset them for whatever runs next in the process.
TEST(Planet, EarnedMassCountsOnlyTheMasterSystem) {
  Planet::earnedMass = 10;
  const auto* body = reinterpret_cast<const PlanetSystem*>(0x10);
  Planet::belongsToMasterSolar = [](const PlanetSystem*) { return false; };
  Planet::AddEarnedMass(body, 5);
  EXPECT_EQ(Planet::earnedMass, 10u);
  Planet::belongsToMasterSolar = [](const PlanetSystem*) { return true; };
  Planet::AddEarnedMass(body, 5);
  EXPECT_EQ(Planet::earnedMass, 15u);
  Planet::AddEarnedMass(body, UINT64_MAX);
  EXPECT_EQ(Planet::earnedMass, kMax);
  Planet::belongsToMasterSolar = nullptr;
  Planet::earnedMass = 0;
}

TEST(Planet, RandomMassRanges) {
  engine::TestOs os(7);
  // The check on each draw would also pass for a generator that leaned one way; these flags prove
  // that both bands come up.
  bool below = false, above = false;
  for (int i = 0; i < 2000; ++i) {
    const std::uint64_t m = Planet::GetRandomMass(1234567);
    // The bands lie about 1000000, the leading power of ten of the input, not about 1234567, with
    // a gap from 990001 to 1009999. For 40 the bounds are a tenth either side of 40 itself.
    const bool low = m >= 900001 && m <= 990000, high = m >= 1010000 && m <= 1099999;
    ASSERT_TRUE(low || high) << m;
    below |= low;
    above |= high;
    const std::uint64_t s = Planet::GetRandomMass(40);
    ASSERT_TRUE(s >= 36 && s <= 44) << s;
    const std::uint64_t top = Planet::GetRandomMass(UINT64_MAX);
    ASSERT_LE(top, kMax);
    ASSERT_GE(top, 900000000000000000ULL);
  }
  EXPECT_TRUE(below && above);
  EXPECT_EQ(Planet::GetRandomMass(0), 0u);
}

TEST(LargeNumber, Digits) {
  engine::TestOs os(3);
  EXPECT_EQ(LargeNumber::digits[0], 0u);
  EXPECT_EQ(LargeNumber::digits[1], 1u);
  EXPECT_EQ(LargeNumber::digits[19], kMax);
  EXPECT_EQ(LargeNumber::GetDigit(0), 1);
  EXPECT_EQ(LargeNumber::GetDigit(9), 1);
  EXPECT_EQ(LargeNumber::GetDigit(10), 2);
  EXPECT_EQ(LargeNumber::GetDigit(kMax), LargeNumber::fullDigit);
  EXPECT_EQ(LargeNumber::GetFirstDigit(987), 9);
  EXPECT_EQ(LargeNumber::GetFirstDigit(0), 0);
  EXPECT_EQ(LargeNumber::GetRandom(0), 0u);
  EXPECT_EQ(LargeNumber::GetRandom(-4), 0u);
  for (int i = 0; i < 200; ++i) {
    // A request for 25 digits is cut to 18, one digit fewer than kMax has, so the number drawn
    // stays below the ceiling.
    EXPECT_EQ(LargeNumber::GetDigit(LargeNumber::GetRandom(25)), 18);
    EXPECT_EQ(LargeNumber::GetDigit(LargeNumber::GetRandom(5)), 5);
    const auto one = LargeNumber::GetRandom(1);
    EXPECT_TRUE(one >= 1 && one <= 9) << one;
  }
}

TEST(Planet, MassLabels) {
  // Labels start at 10000 and keep three significant digits: 12345 is 12.345 thousands, so 12.3k.
  // 999950 rounds up to 1000 thousands, which three digits can show only as 1E+03. P is the last
  // suffix used, so larger masses stay on it with four digits: 18446.7P becomes 1.845E+04P.
  struct Case { std::uint64_t n; const char* text; } cases[] = {
      {0, "0"},
      {9999, "9999"},
      {10000, "10k"},
      {12345, "12.3k"},
      {150000, "150k"},
      {999950, "1E+03k"},
      {2000000, "2M"},
      {4560000000ULL, "4.56G"},
      {1000000000000ULL, "1T"},
      {1234000000000000ULL, "1.23P"},
      {kMax, "1000P"},
      {UINT64_MAX, "1.845E+04P"},
  };
  for (const auto& c : cases) EXPECT_EQ(Planet::GetMassLabel(c.n), c.text) << c.n;
}

class GrowTimeTest : public ::testing::Test {
 protected:
  engine::TestOs os;
};

TEST_F(GrowTimeTest, LevelUpRunsOnTheClock) {
  // The offset of one hour turns the test clock's 12:00:00 UTC into the local 13:00:00 expected
  // below.
  os.clock().SetLocalOffsetSeconds(3600);
  GameDefine::GrowTime t;
  EXPECT_FALSE(t.isGrowing);
  EXPECT_FALSE(t.startTime);
  t.ConfigRequiredTime(90);
  EXPECT_TRUE(t.isGrowing);
  EXPECT_EQ(t.startTime, "2026-01-01 13:00:00");  // local time
  EXPECT_EQ(t.stopTime, "2026-01-01 13:01:30");
  EXPECT_EQ(t.totalRequiredTime(), 90);
  EXPECT_EQ(t.timeLeft(), 90);
  // 30.5 s passed rounds up to 31 and 59.5 s left rounds up to 60, so the two add up to 91, not
  // 90. Taking 30 s off the stop then leaves 29.5 s, shown as 30.
  os.clock().AdvanceSeconds(30.5);
  EXPECT_EQ(t.timePassed(), 31);  // ceilings
  EXPECT_EQ(t.timeLeft(), 60);
  t.ReduceStopTime(30);
  EXPECT_EQ(t.totalRequiredTime(), 60);
  EXPECT_EQ(t.timeLeft(), 30);
  os.clock().AdvanceSeconds(100);
  EXPECT_EQ(t.timeLeft(), 0);
  t.Stop();
  EXPECT_FALSE(t.isGrowing);
}

TEST_F(GrowTimeTest, UnparsableTexts) {
  GameDefine::GrowTime t;
  // Neither text has the accepted form. The results fit both being read as the earliest date-time:
  // no gap between them, a stop long gone and a start far in the past.
  t.startTime = "yesterday";
  t.stopTime = "2026/01/01 12:00:00";
  EXPECT_EQ(t.totalRequiredTime(), 0);
  EXPECT_EQ(t.timeLeft(), 0);
  EXPECT_GT(t.timePassed(), 0);
  EXPECT_EQ(GameDefine::GrowTime::GetTime(std::nullopt), engine::DateTime::Min());
  // A stop before the start is the longest time.
  t.startTime = "2026-01-01 12:00:00";
  t.stopTime = "2026-01-01 11:00:00";
  EXPECT_EQ(t.totalRequiredTime(), GameDefine::GrowTime::maxTime);
  // Reducing an absent stop time stays at the earliest date-time.
  t.stopTime.reset();
  t.ReduceStopTime(30);
  EXPECT_EQ(t.stopTime, "0001-01-01 00:00:00");
}

}  // namespace
