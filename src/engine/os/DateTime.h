#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A civil date-time (no zone attached), to the millisecond: either a UTC time or a local time,
// depending on where it came from. Arithmetic ignores daylight-saving changes, as civil
// calendars do. Valid for the years 1 to 9999.
class DateTime {
 public:
  constexpr DateTime() = default;
  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0, int millisecond = 0);
  // Milliseconds since 1970-01-01 00:00:00 of the same frame (may be negative).
  static constexpr DateTime FromUnixMillis(std::int64_t ms) { return DateTime(ms); }
  // The earliest representable date-time (0001-01-01 00:00:00), the value of unparsable text.
  static DateTime Min();
  static DateTime Max();

  std::int64_t UnixMillis() const { return ms_; }
  std::int64_t UnixSeconds() const;  // floored
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;

  DateTime AddSeconds(double seconds) const;
  DateTime AddMillis(std::int64_t ms) const { return DateTime(ms_ + ms); }
  // Signed difference this - other, in seconds with the fraction.
  double SecondsSince(const DateTime& other) const { return static_cast<double>(ms_ - other.ms_) / 1000.0; }

  // Text form "yyyy-MM-dd HH:mm:ss" (whole seconds, milliseconds dropped).
  std::string ToText() const;
  // Reads exactly the text form back; anything else (other forms, out-of-range fields,
  // trailing characters) is not a date-time.
  static std::optional<DateTime> Parse(std::string_view text);

  auto operator<=>(const DateTime&) const = default;

 private:
  constexpr explicit DateTime(std::int64_t ms) : ms_(ms) {}
  std::int64_t ms_ = 0;
};

}  // namespace engine
