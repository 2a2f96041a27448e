#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The number formats of the menus' read-outs.
class NumberFormat {
 public:
  // "{0:n0}": grouped by thousands with "," and no decimals.
  static std::string Grouped(std::uint64_t number);
  // Plain decimal digits, minus sign when negative.
  static std::string Plain(std::int64_t number);
  // Rounded to `digits` decimals with ties to even, shortest form without trailing zeros.
  static std::string Rounded(double number, int digits);
  // "{0:0.000}" and the like: exactly `digits` decimals; never "-0.000".
  static std::string Fixed(double number, int digits);
  // "{0:0}": the nearest integer, halves to even.
  static std::string Integer(double number);
  // A slot's title: GetString(base) + "-" + the slot number in at least three digits ("SOLAR-001").
  static std::string SlotTitle(int slot, std::string_view base = "SOLAR");
};
