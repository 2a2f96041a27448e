#include "menu/MenuAreaViewport.h"

#include <algorithm>

#include "engine/ui/UiSystem.h"

float MenuAreaViewport::Fraction(float bottomUnits, float canvasHeight, float maxFraction) {
  if (canvasHeight <= 0 || bottomUnits <= 0) return 0;
  return std::clamp(bottomUnits / canvasHeight, 0.0f, std::max(0.0f, maxFraction));
}

void MenuAreaViewport::Apply() {
  const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
  const float y = Fraction(bottomUnits, ui ? ui->canvasSize().y : 0.0f, maxFraction);
  for (auto& h : cams)
    if (engine::gfx::Camera* cam = h.get()) cam->rect = {0, y, 1, 1 - y};
}
