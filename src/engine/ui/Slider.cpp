/*
 * Turns a tap or drag into a position and draws the track, its filled part and the handle. OnGui
 * lays an invisible ImGui button over the whole box, converts the mouse x with ValueAt and hands
 * the SetValue call to ui.Defer instead of making it while drawing. SetValue then notifies the
 * listeners.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "engine/Node.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Slider::SetValueWithoutNotify(float v) {
  if (!std::isfinite(v)) v = 0;
  value_ = std::clamp(v, 0.0f, 1.0f);
}

void Slider::SetValue(float v) {
  float before = value_;
  SetValueWithoutNotify(v);
  // Compared after clamping, so a drag held beyond the end of the track does not notify again.
  if (value_ == before) return;
  // Calls go through a copy, because a listener may add or clear listeners, which would invalidate
  // the loop's iterators.
  auto copy = listeners_;
  for (auto& fn : copy)
    if (fn) fn(value_);
}

// A box 520 wide and 90 high has an inset of 36 and 448 of travel, so a point 148 from its left
// edge gives (148 - 36) / 448 = 0.25.
float Slider::ValueAt(float canvasX, const UiSystem& ui) const {
  UiRect r = Rect(ui);
  float inset = r.size().y * 0.4f;  // the handle's radius: its centre reaches the ends
  float x0 = r.min.x + inset, x1 = r.max.x - inset;
  if (x1 <= x0) return 0;
  return std::clamp((canvasX - x0) / (x1 - x0), 0.0f, 1.0f);
}

void Slider::OnGui(UiSystem& ui) {
  UiRect r = Rect(ui);
  ImDrawList* dl = ui.BeginWidget(r, raycastTarget);
  bool active = false;
  if (interactable && raycastTarget) {
    ImGui::SetCursorScreenPos({r.min.x, r.min.y});
    // ImGui asserts on an invisible button of zero size, so each side is at least 1.
    glm::vec2 sz = glm::max(r.size(), glm::vec2(1));
    ImGui::InvisibleButton("##s", {sz.x, sz.y});
    if (ImGui::IsItemActivated()) dragging_ = true;
    active = ImGui::IsItemActive() && dragging_;
    if (!ImGui::IsItemActive()) dragging_ = false;
  }
  if (active) {
    float v = ValueAt(ImGui::GetIO().MousePos.x, ui);
    // The deferred call keeps a handle, not the bare pointer, and does nothing if the handle
    // yields null by then.
    Handle<Component> self(this);
    ui.Defer([self, v] {
      if (auto* s = static_cast<Slider*>(self.get())) s->SetValue(v);
    });
  }

  float h = r.size().y;
  float inset = h * 0.4f;
  float trackH = h * 0.24f;
  float cy = r.center().y;
  glm::vec2 t0{r.min.x + inset * 0.5f, cy - trackH * 0.5f}, t1{r.max.x - inset * 0.5f, cy + trackH * 0.5f};
  Color tint = interactable ? color : Mul(color, {0.6f, 0.6f, 0.65f, 1});
  dl->AddRectFilled({t0.x, t0.y}, {t1.x, t1.y}, ToU32(Mul(theme::kTrack, tint)), trackH * 0.5f);
  dl->AddRect({t0.x, t0.y}, {t1.x, t1.y}, ToU32(Mul({1, 1, 1, 0.18f}, tint)), trackH * 0.5f, 0, 1.5f);
  // The inverse of ValueAt, so between the ends the handle's centre sits under the pointer; a
  // change to the inset must be made in both.
  float hx = r.min.x + inset + (r.size().x - 2 * inset) * value_;
  if (hx > t0.x + 1) {
    int start = dl->VtxBuffer.Size;
    dl->AddRectFilled({t0.x, t0.y}, {hx, t1.y}, IM_COL32_WHITE, trackH * 0.5f);
    // Horizontal gradient along the filled part.
    for (int i = start; i < dl->VtxBuffer.Size; ++i) {
      ImDrawVert& vx = dl->VtxBuffer[i];
      float f = std::clamp((vx.pos.x - t0.x) / std::max(1.0f, t1.x - t0.x), 0.0f, 1.0f);
      Color c = Mul(Lerp(fillStart, fillEnd, f), tint);
      c.a *= ((vx.col >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f;
      vx.col = ToU32(c);
    }
  }
  float rad = inset * (active ? 0.95f : 0.85f);
  dl->AddCircleFilled({hx + 2, cy + 4}, rad, ToU32({0, 0, 0.05f, 0.35f * tint.a}), 40);
  dl->AddCircleFilled({hx, cy}, rad, ToU32(Mul({1, 1, 1, 1}, tint)), 40);
  dl->AddCircleFilled({hx, cy}, rad * 0.45f, ToU32(Mul(Lerp(fillStart, fillEnd, value_), tint)), 32);
  dl->AddCircle({hx, cy}, rad, ToU32(Mul({0.6f, 0.8f, 1, 0.9f}, tint)), 40, 2.0f);
  ui.EndWidget();
}

}  // namespace engine::ui
