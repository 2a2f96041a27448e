#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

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
  Color c = color;
  // The caption of a button in its disabled look is dimmed with it.
  if (Node* p = node()->parent())
    if (auto* b = p->GetComponent<Button>(); b && b->isActiveAndEnabled() && !b->interactable()) c.a *= 0.5f;
  UiRect r = Rect(ui);
  float s = std::clamp(fontSize * UiScale().y, 1.0f, 2000.0f);
  if (!std::isfinite(s)) return;
  ImDrawList* dl = ui.BeginWidget(r, raycastTarget);
  DrawText(dl, ui.FontFor(s), s, r.min, r.max, shown, c, align, valign, wrap, shadow);
  ui.EndWidget();
}

}  // namespace engine::ui
