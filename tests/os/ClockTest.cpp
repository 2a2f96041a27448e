/*
 * Checks the conversions of DateTime between Unix milliseconds, civil fields and text, and then
 * the two clocks that hand out such times. The table runs in both directions, so a mistake in one
 * conversion cannot hide behind the other. FakeClock moves when a test tells it to and can be
 * compared to the second, while SystemClock follows the real time and is held to wide bounds.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/os/DateTime.h"
#include "engine/os/FakeClock.h"
#include "engine/os/SystemClock.h"

namespace engine {
namespace {

TEST(DateTimeTest, CivilFieldsAgreeWithUnixTime) {
  struct Case {
    std::int64_t ms;
    int y, mo, d, h, mi, s, milli;
  };
  const Case cases[] = {
      {0, 1970, 1, 1, 0, 0, 0, 0},
      {951782400000, 2000, 2, 29, 0, 0, 0, 0},  // leap day of a 400-year
      {1798761600000 - 1, 2026, 12, 31, 23, 59, 59, 999},
      {-1, 1969, 12, 31, 23, 59, 59, 999},  // before the epoch rounds down, not toward zero
      {-62135596800000, 1, 1, 1, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ms);
    const DateTime t = DateTime::FromUnixMillis(c.ms);
    EXPECT_EQ(t.Year(), c.y);
    EXPECT_EQ(t.Month(), c.mo);
    EXPECT_EQ(t.Day(), c.d);
    EXPECT_EQ(t.Hour(), c.h);
    EXPECT_EQ(t.Minute(), c.mi);
    EXPECT_EQ(t.Second(), c.s);
    EXPECT_EQ(t.Millisecond(), c.milli);
    EXPECT_EQ(DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s, c.milli).UnixMillis(), c.ms);
  }
  EXPECT_EQ(DateTime::Min(), DateTime::FromUnixMillis(-62135596800000));
}

TEST(DateTimeTest, TextRoundTripsWithWholeSeconds) {
  const DateTime t = DateTime::FromCivil(2026, 3, 7, 5, 4, 9, 750);
  EXPECT_EQ(t.ToText(), "2026-03-07 05:04:09");
  const auto back = DateTime::Parse(t.ToText());
  ASSERT_TRUE(back);
  // Text has no room for the 750 ms, which are cut off and not rounded up, so the time read back
  // equals the whole second and not t.
  EXPECT_EQ(*back, DateTime::FromCivil(2026, 3, 7, 5, 4, 9));
  EXPECT_EQ(DateTime::Min().ToText(), "0001-01-01 00:00:00");
  EXPECT_EQ(DateTime::Parse("0001-01-01 00:00:00"), DateTime::Min());
}

TEST(DateTimeTest, ParseRefusesOtherForms) {
  // The forms fail for different reasons: missing or extra characters, wrong separators, and
  // fields out of range, such as February 29 in 2026, which is no leap year. "2026-1-01 00:00:000"
  // has the right length of 19, so a check of length alone would let it in.
  for (const char* text : {"", "2026-03-07", "2026-03-07T05:04:09", "2026-03-07 05:04:09Z",
                           " 2026-03-07 05:04:09", "2026-13-01 00:00:00", "2026-02-29 00:00:00",
                           "2026-04-31 00:00:00", "2026-01-01 24:00:00", "2026-01-01 00:60:00",
                           "0000-01-01 00:00:00", "2026-1-01 00:00:000", "03/07/2026 05:04:09"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(DateTime::Parse(text).has_value());
  }
  EXPECT_TRUE(DateTime::Parse("2024-02-29 23:59:59").has_value());
}

TEST(DateTimeTest, ArithmeticCrossesDaysAndIsSigned) {
  const DateTime a = DateTime::FromCivil(2026, 12, 31, 23, 0, 0);
  const DateTime b = a.AddSeconds(7200);
  EXPECT_EQ(b.ToText(), "2027-01-01 01:00:00");
  EXPECT_DOUBLE_EQ(b.SecondsSince(a), 7200.0);
  EXPECT_DOUBLE_EQ(a.SecondsSince(b), -7200.0);
  EXPECT_LT(a, b);
}

TEST(ClockTest, FakeClockGivesUtcAndLocalTimeAndMoves) {
  // 22:30 UTC plus eight hours passes midnight, so the local text must change its date as well as
  // its hour.
  FakeClock clock(DateTime::FromCivil(2026, 6, 1, 22, 30, 0), 8 * 3600);
  EXPECT_EQ(clock.UtcNowText(), "2026-06-01 22:30:00");
  EXPECT_EQ(clock.LocalNowText(), "2026-06-02 06:30:00");
  clock.AdvanceSeconds(90.5);
  EXPECT_EQ(clock.UtcNow().ToText(), "2026-06-01 22:31:30");
  // The text hides the half second, so it is checked here on its own.
  EXPECT_EQ(clock.UtcNow().Millisecond(), 500);
  // A new offset changes the local reading but not the moment: 22:31:30 UTC less five hours is
  // 17:31:30.
  clock.SetLocalOffsetSeconds(-5 * 3600);
  EXPECT_EQ(clock.LocalNowText(), "2026-06-01 17:31:30");
}

TEST(ClockTest, SystemClockIsNearTheRealTime) {
  SystemClock clock;
  const DateTime now = clock.UtcNow();
  EXPECT_GE(now.Year(), 2024);
  EXPECT_LE(now.Year(), 2200);
  // Real time zones lie within 14 hours of UTC, so the test holds wherever it runs.
  EXPECT_LE(std::abs(clock.LocalOffsetSeconds()), 14 * 3600);
}

}  // namespace
}  // namespace engine
