#pragma once
#include "engine/ui/UiDraw.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A progress bar with a position 0..1: a rounded track and a gradient fill. Read-only.
class ProgressBar : public Widget {
 public:
  ProgressBar() { size = {520, 44}; }
  Color fillStart{0.40f, 1.00f, 0.60f, 1};
  Color fillEnd{0.20f, 0.75f, 1.00f, 1};

  float value() const { return value_; }
  void SetValue(float v);

  void OnGui(UiSystem& ui) override;

 private:
  float value_ = 0;
};

}  // namespace engine::ui
