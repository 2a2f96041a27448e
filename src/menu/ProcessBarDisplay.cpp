#include "menu/ProcessBarDisplay.h"

#include "menu/NumberFormat.h"

void ProcessBarDisplay::Config(std::int64_t minValue, std::int64_t maxValue) {
  minValue_ = minValue;
  maxValue_ = maxValue;
}

void ProcessBarDisplay::Show(double number, const std::string& text) {
  if (auto* b = bar.get()) {
    double span = static_cast<double>(maxValue_) - static_cast<double>(minValue_);
    // An empty range has no fraction: the bar is full once the value reaches it.
    double f = span != 0 ? (number - static_cast<double>(minValue_)) / span : (number >= static_cast<double>(maxValue_) ? 1.0 : 0.0);
    b->SetValue(static_cast<float>(f));
  }
  if (auto* l = valueLabel.get()) l->SetText(text + symbol);
}

void ProcessBarDisplay::ShowFloat(double number) { Show(number, NumberFormat::Integer(number)); }
