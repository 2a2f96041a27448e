#pragma once
#include "menu/ControlBar.h"

// A ControlBar whose integer stands for thousandths: the read-out is the decimal number with
// three decimals, a space and the symbol.
class ControlDigitBar : public ControlBar {
 public:
  void DisplayValue() override;
};
