/*
 * Shows currentValue divided by 1000, so 1250 reads as 1.250 before the symbol; the stored value
 * stays an integer.
 */
#include "menu/ControlDigitBar.h"

#include "engine/os/Log.h"
#include "menu/NumberFormat.h"

void ControlDigitBar::DisplayValue() {
  ComputeCurrentValue();
  auto* l = valueLabel.get();
  if (!l) {
    engine::LogWarning("ControlDigitBar without a value label");
    return;
  }
  l->SetText(NumberFormat::Fixed(currentValue / 1000.0, 3) + " " + symbol);
}
