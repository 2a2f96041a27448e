/*
 * Turns numbers into the strings that read-outs show. The floating-point formats answer NaN and
 * infinities by name, limit the decimals to 0 to 15, print into a local buffer and end in
 * DropNegativeZero. Integer rounds first and then goes through Fixed, so it shares those steps.
 */
#include "menu/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/Localization.h"

std::string NumberFormat::Grouped(std::uint64_t number) {
  std::string digits = std::to_string(number);
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    out.push_back(digits[i]);
    // Digits still to come after this one: 1234567 gets a comma after 1 (six left) and after 4
    // (three left), and none at the end.
    int left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out.push_back(',');
  }
  return out;
}

std::string NumberFormat::Plain(std::int64_t number) { return std::to_string(number); }

namespace {
// A result that rounds to zero shows without a minus sign.
std::string DropNegativeZero(std::string s) {
  // Matches only a minus with nothing but zeros and a point after it: "-0.00" becomes "0.00",
  // while "-0.01" keeps its sign.
  if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}
}  // namespace

std::string NumberFormat::Rounded(double number, int digits) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  digits = std::clamp(digits, 0, 15);
  double scale = std::pow(10.0, digits);
  double scaled = number * scale;
  double r;
  // Beyond 2^52 a double has no fraction left to round.
  if (std::abs(scaled) < 4.5e15) r = std::nearbyint(scaled) / scale;  // default mode: ties to even
  else r = number;
  char buf[400];  // 1e308 with 15 decimals fits
  std::snprintf(buf, sizeof buf, "%.*f", digits, r);
  std::string s = buf;
  // Without a point the zeros are significant: 100 at no decimals must not shrink to 1. With one,
  // 2.50 becomes 2.5 and 3.00 becomes 3.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return DropNegativeZero(s);
}

std::string NumberFormat::Fixed(double number, int digits) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  digits = std::clamp(digits, 0, 15);
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", digits, number);
  return DropNegativeZero(buf);
}

std::string NumberFormat::Integer(double number) { return Fixed(std::nearbyint(number), 0); }

std::string NumberFormat::SlotTitle(int slot, std::string_view base) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", slot);
  return engine::ui::Localization::Instance().Get(base, /*warnMissing=*/true) + "-" + digits;
}
