#pragma once
#include "engine/ui/UiDraw.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A rounded panel behind a menu: gradient, gloss, border and shadow. It takes touches, so the
// camera does not move under a menu.
class Panel : public Widget {
 public:
  Panel() {
    size = {640, 400};
    raycastTarget = true;
  }
  Color top = theme::kPanelTop;
  Color bottom = theme::kPanelBottom;
  Color border = theme::kPanelBorder;
  float rounding = 32.0f;
  float shadow = 0.8f;

  void OnGui(UiSystem& ui) override;
};

}  // namespace engine::ui
