#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <imgui.h>

#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Label::SetText(std::string text) {
  text_ = std::move(text);
  key_.clear();
}

void Label::SetKey(std::string key) {
  key_ = std::move(key);
  text_.clear();
}

std::string Label::DisplayText() const { return key_.empty() ? text_ : Localization::Instance().Get(key_, true); }

void Label::OnGui(UiSystem& ui) {
  std::string shown = DisplayText();
  if (shown.empty() || color.a <= 0) return;
  UiRect r = Rect(ui);
  float s = std::clamp(fontSize * UiScale().y, 1.0f, 2000.0f);
  if (!std::isfinite(s)) return;
  // Text may overflow its box: no glyph is wider than the font size, nor a line taller than 1.2 of it.
  if (ui.SkipOffCanvas(r, 1.2f * s * static_cast<float>(shown.size() + 2))) return;
  Color c = color;
  // The caption of a button in its disabled look is dimmed with it.
  if (Node* p = node()->parent())
    if (auto* b = p->GetComponent<Button>(); b && b->isActiveAndEnabled() && !b->interactable()) c.a *= 0.5f;
  ImDrawList* dl = ui.BeginWidget(r, raycastTarget);
  if (plate.a > 0) {
    ImFont* font = ui.FontFor(s);
    const glm::vec2 t = MeasureText(font, s, shown, wrap ? r.max.x - r.min.x : 0);
    const glm::vec2 half = glm::min(glm::vec2(t.x * 0.5f + s * 0.55f, t.y * 0.5f + s * 0.12f), (r.max - r.min) * 0.5f);
    glm::vec2 c0 = (r.min + r.max) * 0.5f;
    if (align == HAlign::Left) c0.x = r.min.x + half.x;
    if (align == HAlign::Right) c0.x = r.max.x - half.x;
    Color pc = plate;
    pc.a *= c.a;
    dl->AddRectFilled({c0.x - half.x, c0.y - half.y}, {c0.x + half.x, c0.y + half.y}, ToU32(pc), half.y);
  }
  DrawText(dl, ui.FontFor(s), s, r.min, r.max, shown, c, align, valign, wrap, shadow);
  ui.EndWidget();
}

}  // namespace engine::ui
