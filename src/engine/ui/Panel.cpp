/*
 * Draws the panel's body through DrawBody, with the widget colour tinting its colours and fading
 * its shadow.
 */
#include "engine/ui/Panel.h"

#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Panel::OnGui(UiSystem& ui) {
  UiRect r = Rect(ui);
  ImDrawList* dl = ui.BeginWidget(r, raycastTarget);
  float s = UiScale().y;
  DrawBody(dl, r.min, r.max, Mul(top, color), Mul(bottom, color), Mul(border, color), rounding * s, shadow * color.a, 0.35f);
  ui.EndWidget();
}

}  // namespace engine::ui
