// The browser build writes and reads floats through the portable fallback; it must agree with
// the standard library that the desktop build uses, or saves and scripts would differ.
#include "engine/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using namespace engine;

namespace {

// Formats v with the portable writer and builds the string up to the returned end pointer, so no
// terminator is needed. The error check is non-fatal and the caller still gets a string.
std::string Portable(float v) {
  char buf[32];
  auto r = PortableFloatToChars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

TEST(FloatChars, TextReadsBackToTheSameFloatWithNoMoreDigitsThanTheStandardOne) {
  // The fixed seed repeats the same values on each run, so a failure can be reproduced.
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::uint32_t> bits;
  std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.5f, 0.1f, 1.0f / 3.0f, 123456.789f, 1e-30f, 3.4e38f,
                               std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min()};
  while (values.size() < 2000) {
    // Random bit patterns spread over all exponents, unlike a uniform range of floats; infinities
    // and NaNs are dropped below.
    const std::uint32_t b = bits(rng);
    float v;
    std::memcpy(&v, &b, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
  }
  for (float v : values) {
    const std::string text = Portable(v);
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    const std::string standard(buf, r.ptr);
    float back = 0;
    auto rr = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(rr.ec, std::errc()) << text;
    // Compares bits because == treats -0.0f and 0.0f as equal and would miss a lost sign.
    EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text << " vs " << standard;
    // No more significant digits than the shortest form (which may print an integer in full).
    auto digits = [](const std::string& s) {
      // Drops the exponent, then the sign, point and outer zeros: "0.00120" gives "000120", then
      // "120", so 2 digits.
      std::string m = s.substr(0, s.find_first_of("eE"));
      std::string d;
      for (char c : m)
        if (c >= '0' && c <= '9') d += c;
      const auto a = d.find_first_not_of('0');
      // Zero has no nonzero digit and counts as one.
      if (a == std::string::npos) return std::size_t{1};
      d = d.substr(a);
      return d.find_last_not_of('0') + 1;
    };
    EXPECT_LE(digits(text), digits(standard)) << text << " vs " << standard;
  }
  // Two bytes cannot hold the four digits of 123.5.
  char tiny[2];
  EXPECT_EQ(PortableFloatToChars(tiny, tiny + sizeof tiny, 123.5f).ec, std::errc::value_too_large);
}

TEST(FloatChars, ReadingAcceptsAndRefusesWhatTheStandardOneDoes) {
  const char* cases[] = {"1",  "-2.5", "1e3",  "1e", "3.", ".5", "+1",  " 1",   "0x1A", "-0x1", "abc", "",
                         "1x", "inf",  "-nan", "1e99", "1e-99", "1e400", "0.1234567890123456789", "5 6", "--1", "0.000001", "1E+2", "-"};
  for (const char* c : cases) {
    const char* end = c + std::strlen(c);
    auto same = [&](auto a, auto b) {
      auto ra = std::from_chars(c, end, a);
      auto rb = PortableFloatFromChars(c, end, b);
      EXPECT_EQ(ra.ec, rb.ec) << '"' << c << '"';
      // Where parsing stops matters too: "1e" is read as 1 and ends before the e.
      EXPECT_EQ(ra.ptr - c, rb.ptr - c) << '"' << c << '"';
      // NaN never equals itself, so only its error code and end position are compared.
      if (ra.ec == std::errc() && !std::isnan(a)) {
        EXPECT_EQ(a, b) << '"' << c << '"';
      }
    };
    // Both widths run because "1e99" overflows a float but fits a double.
    same(42.0f, 42.0f);
    same(42.0, 42.0);
  }
}

}  // namespace
