/*
 * Each number overload formats through NumberFormat, appends the symbol and passes the string to
 * Set, which alone writes the label and does nothing when the label is gone.
 */
#include "menu/ValueLabel.h"

#include "menu/NumberFormat.h"

void ValueLabel::Set(std::string text) {
  if (auto* l = numberLabel.get()) l->SetText(std::move(text));
}

// Reads the label itself, so a number comes back with its symbol.
std::string ValueLabel::text() const {
  auto* l = numberLabel.get();
  return l ? l->text() : std::string();
}

void ValueLabel::ConfigValue(std::uint64_t number) { Set(NumberFormat::Grouped(number) + symbol); }
void ValueLabel::ConfigValue(std::int32_t number) { Set(NumberFormat::Plain(number) + symbol); }
void ValueLabel::ConfigValue(float number, int digit) { ConfigValue(static_cast<double>(number), digit); }
void ValueLabel::ConfigValue(double number, int digit) { Set(NumberFormat::Rounded(number, digit) + symbol); }
void ValueLabel::ConfigValueDigit3(float number) { Set(NumberFormat::Fixed(number, 3) + symbol); }
void ValueLabel::ConfigValueDigit2(float number) { Set(NumberFormat::Fixed(number, 2) + symbol); }
// Free text is shown as given, without the symbol.
void ValueLabel::ConfigText(std::string text) { Set(std::move(text)); }
