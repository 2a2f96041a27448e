/*
 * Draws a bar whose filled width follows a stored position, which SetValue keeps within 0..1
 * whatever it is given. OnGui paints the track, then a white fill that it recolours vertex by
 * vertex, and last the outline over both.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "engine/ui/UiSystem.h"

namespace engine::ui {

void ProgressBar::SetValue(float v) {
  // NaN (an empty range) shows an empty bar.
  value_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : (v > 0 ? 1.0f : 0.0f);
}

void ProgressBar::OnGui(UiSystem& ui) {
  UiRect r = Rect(ui);
  if (ui.SkipOffCanvas(r, 4.0f)) return;  // the outline's stroke and fringe reach 2 px out
  ImDrawList* dl = ui.BeginWidget(r, raycastTarget);
  float h = r.size().y;
  float round = h * 0.5f;
  dl->AddRectFilled({r.min.x, r.min.y}, {r.max.x, r.max.y}, ToU32(Mul(theme::kTrack, color)), round);
  float w = (r.size().x - 6) * value_;
  if (w > 1) {
    // The fill is at least as wide as it is high, which keeps its ends round: at 520 by 44 a value
    // of 0.01 gives w = 5.14, yet the fill is 38 wide.
    glm::vec2 a{r.min.x + 3, r.min.y + 3}, b{r.min.x + 3 + std::max(w, h - 6), r.max.y - 3};
    b.x = std::min(b.x, r.max.x - 3);
    int start = dl->VtxBuffer.Size;
    dl->AddRectFilled({a.x, a.y}, {b.x, b.y}, IM_COL32_WHITE, (h - 6) * 0.5f);
    for (int i = start; i < dl->VtxBuffer.Size; ++i) {
      ImDrawVert& vx = dl->VtxBuffer[i];
      float f = std::clamp((vx.pos.x - r.min.x) / std::max(1.0f, r.size().x), 0.0f, 1.0f);
      Color c = Mul(Lerp(fillStart, fillEnd, f), color);
      float gloss = vx.pos.y < r.center().y ? 1.12f : 0.92f;
      c.r = std::min(1.0f, c.r * gloss);
      c.g = std::min(1.0f, c.g * gloss);
      c.b = std::min(1.0f, c.b * gloss);
      // Keeps the alpha ImGui gave the vertex, so the anti-aliased edge stays soft.
      c.a *= ((vx.col >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f;
      vx.col = ToU32(c);
    }
  }
  dl->AddRect({r.min.x, r.min.y}, {r.max.x, r.max.y}, ToU32(Mul({1, 1, 1, 0.25f}, color)), round, 0, 2.0f);
  ui.EndWidget();
}

}  // namespace engine::ui
