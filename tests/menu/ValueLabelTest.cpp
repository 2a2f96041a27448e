/*
 * Checks how numbers become label text, first through ValueLabel and then through the NumberFormat
 * functions directly. With ValueLabel, the argument's type and the method called choose the
 * format, the symbol is appended, and the result is read back from the label it was written to.
 * The tables cover rounding ties, negative zero, the limits of the integer types and numbers that
 * are not finite.
 */
#include "menu/ValueLabel.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/World.h"
#include "menu/NumberFormat.h"

using namespace engine;

namespace {

struct ValueLabelFixture : ::testing::Test {
  World world;
  Node* n = world.CreateNode("Value");
  ValueLabel* v = n->AddComponent<ValueLabel>();
  // The label is attached here for every test; a test that needs the case without one resets the
  // reference itself.
  void SetUp() override { v->numberLabel = n->AddComponent<ui::Label>(); }
};

}  // namespace

TEST_F(ValueLabelFixture, EachFormat) {
  v->symbol = "kg";
  struct Case { std::function<void()> call; const char* shown; };
  // The explicit types pick the overload: std::uint64_t groups digits with commas, std::int32_t
  // prints them plain, and float rounds to at most the given number of decimals (two by default)
  // and drops trailing zeros. The Digit2 and Digit3 forms keep their zeros, so 99.999 carries over
  // to 100.00.
  const Case cases[] = {
      {[&] { v->ConfigValue(std::uint64_t{0}); }, "0kg"},
      {[&] { v->ConfigValue(std::uint64_t{999}); }, "999kg"},
      {[&] { v->ConfigValue(std::uint64_t{1000}); }, "1,000kg"},
      {[&] { v->ConfigValue(std::uint64_t{1234567}); }, "1,234,567kg"},
      {[&] { v->ConfigValue(std::uint64_t{1000000000000000000ull}); }, "1,000,000,000,000,000,000kg"},
      {[&] { v->ConfigValue(std::numeric_limits<std::uint64_t>::max()); }, "18,446,744,073,709,551,615kg"},
      {[&] { v->ConfigValue(std::int32_t{1234567}); }, "1234567kg"},
      {[&] { v->ConfigValue(std::int32_t{-42}); }, "-42kg"},
      {[&] { v->ConfigValue(std::numeric_limits<std::int32_t>::min()); }, "-2147483648kg"},
      {[&] { v->ConfigValue(3.14159f); }, "3.14kg"},
      {[&] { v->ConfigValue(2.5f); }, "2.5kg"},
      {[&] { v->ConfigValue(2.0f); }, "2kg"},
      {[&] { v->ConfigValue(0.125f); }, "0.12kg"},       // an exact tie goes to even
      {[&] { v->ConfigValue(0.375f); }, "0.38kg"},
      {[&] { v->ConfigValue(2.5f, 0); }, "2kg"},
      {[&] { v->ConfigValue(3.5f, 0); }, "4kg"},
      {[&] { v->ConfigValue(1.23456f, 3); }, "1.235kg"},
      {[&] { v->ConfigValue(-0.001f); }, "0kg"},         // no "-0"
      {[&] { v->ConfigValue(-1.5f, 1); }, "-1.5kg"},
      {[&] { v->ConfigValueDigit3(1.5f); }, "1.500kg"},
      {[&] { v->ConfigValueDigit3(0.0f); }, "0.000kg"},
      {[&] { v->ConfigValueDigit3(-0.0001f); }, "0.000kg"},
      {[&] { v->ConfigValueDigit3(12.3456f); }, "12.346kg"},
      {[&] { v->ConfigValueDigit2(1.5f); }, "1.50kg"},
      {[&] { v->ConfigValueDigit2(-2.0f); }, "-2.00kg"},
      {[&] { v->ConfigValueDigit2(99.999f); }, "100.00kg"},
      {[&] { v->ConfigText("- : -"); }, "- : -"},       // text as it is, no symbol
  };
  for (const auto& c : cases) {
    c.call();
    EXPECT_EQ(v->text(), c.shown);
  }
}

TEST_F(ValueLabelFixture, EmptySymbolAndMissingLabel) {
  v->ConfigValue(std::uint64_t{12345});
  EXPECT_EQ(v->text(), "12,345");
  // From here text() has no label to read and returns an empty string, not the earlier "12,345".
  v->numberLabel.reset();
  v->ConfigValue(1.0f);  // no label: nothing to show, no crash
  EXPECT_EQ(v->text(), "");
}

TEST(NumberFormat, NonFiniteNumbersDoNotBreakTheText) {
  EXPECT_EQ(NumberFormat::Rounded(std::numeric_limits<double>::quiet_NaN(), 2), "NaN");
  EXPECT_EQ(NumberFormat::Fixed(std::numeric_limits<double>::infinity(), 3), "Infinity");
  // 1e300 is a 1 followed by 300 digits, so 301 characters also means no decimal point and no
  // exponent.
  EXPECT_EQ(NumberFormat::Rounded(1e300, 2).size(), 301u) << "huge numbers print whole";
  // -0.4 rounds to negative zero, which must print without its sign; -2.5 is a tie and goes to the
  // even -2.
  EXPECT_EQ(NumberFormat::Integer(-0.4), "0");
  EXPECT_EQ(NumberFormat::Integer(-2.5), "-2");
}
