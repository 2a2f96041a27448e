/*
 * Converts between milliseconds since 1970-01-01, civil date fields and text. The count ms_ is the
 * sole state: the field getters split it into a day number and the time within that day, both
 * floored so that times before 1970 work, and FromCivil goes the other way. Parse checks its
 * fields before it calls FromCivil, which does no checking itself.
 */
#include "engine/os/DateTime.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March here, which puts the leap day at the end of the year; January and
  // February belong to the year before.
  y -= m <= 2;
  // Subtracting 399 makes the division floor for negative years: -1 gives era -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March is month 0 and February month 11. The fraction yields the days before the month: 0 for
  // March, 31 for April.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year era has 146097 days, and 719468 is the day number of 1970-01-01. That date gives
  // era 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t y;
  unsigned m, d;
};

// The inverse of DaysFromCivil, with the same eras and March-based years.
Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. Without the last term, the final day of an era
  // (doe 146096) would give year 400 instead of 399.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Day 306 of the March-based year gives mp 10, which is January, and d 1.
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2), m, d};
}

// Plain division rounds toward zero, which would put -1 ms on 1970-01-01; flooring gives day -1,
// and MsOfDay then returns 86399999.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table.
int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

std::int64_t DayOf(std::int64_t ms) { return FloorDiv(ms, kMsPerDay); }
std::int64_t MsOfDay(std::int64_t ms) { return ms - DayOf(ms) * kMsPerDay; }

}  // namespace

// Time fields beyond their range carry over: hour 24 gives midnight of the next day.
DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return DateTime(days * kMsPerDay + ((hour * 60LL + minute) * 60LL + second) * 1000LL + millisecond);
}

DateTime DateTime::Min() { return FromCivil(1, 1, 1); }
DateTime DateTime::Max() { return FromCivil(9999, 12, 31, 23, 59, 59, 999); }

std::int64_t DateTime::UnixSeconds() const { return FloorDiv(ms_, 1000); }
int DateTime::Year() const { return static_cast<int>(CivilFromDays(DayOf(ms_)).y); }
int DateTime::Month() const { return static_cast<int>(CivilFromDays(DayOf(ms_)).m); }
int DateTime::Day() const { return static_cast<int>(CivilFromDays(DayOf(ms_)).d); }
int DateTime::Hour() const { return static_cast<int>(MsOfDay(ms_) / 3'600'000); }
int DateTime::Minute() const { return static_cast<int>(MsOfDay(ms_) / 60'000 % 60); }
int DateTime::Second() const { return static_cast<int>(MsOfDay(ms_) / 1000 % 60); }
int DateTime::Millisecond() const { return static_cast<int>(MsOfDay(ms_) % 1000); }

DateTime DateTime::AddSeconds(double seconds) const {
  // Rounds to the nearest millisecond, so adding 0.0004 seconds changes nothing.
  return DateTime(ms_ + static_cast<std::int64_t>(std::llround(seconds * 1000.0)));
}

std::string DateTime::ToText() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                Minute(), Second());
  return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view t) {
  // "yyyy-MM-dd HH:mm:ss": 19 characters, digits and separators at fixed places.
  if (t.size() != 19) return std::nullopt;
  static const char kPattern[] = "dddd-dd-dd dd:dd:dd";
  for (std::size_t i = 0; i < 19; ++i) {
    if (kPattern[i] == 'd') {
      if (t[i] < '0' || t[i] > '9') return std::nullopt;
    } else if (t[i] != kPattern[i]) {
      return std::nullopt;
    }
  }
  // Relies on the loop above having proved that these places hold digits.
  auto num = [&](std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (t[i] - '0');
    return v;
  };
  const int y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2),
            s = num(17, 2);
  // The month is tested before DaysInMonth uses it. 29 February passes for 2024 and fails for
  // 2023.
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59)
    return std::nullopt;
  return FromCivil(y, mo, d, h, mi, s);
}

}  // namespace engine
