#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"

// A read-only number or text read-out: numbers are followed by `symbol`.
class ValueLabel : public engine::Component {
 public:
  std::string symbol;
  engine::Handle<engine::ui::Label> title;  // layout only
  engine::Handle<engine::ui::Label> numberLabel;

  // Grouped by thousands: "1,234,567" + symbol.
  void ConfigValue(std::uint64_t number);
  // Plain digits, minus sign when negative.
  void ConfigValue(std::int32_t number);
  // Rounded to `digit` decimals (ties to even), shortest form.
  void ConfigValue(float number, int digit = 2);
  void ConfigValue(double number, int digit = 2);
  // Exactly three / two decimals.
  void ConfigValueDigit3(float number);
  void ConfigValueDigit2(float number);
  void ConfigText(std::string text);

  std::string text() const;

 private:
  void Set(std::string text);
};
