#include "menu/MenuAreaViewport.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiSystem.h"

namespace {
// A menu opening moves the view in about a fifth of a second rather than at once.
constexpr float kEaseRate = 12.0f;
// The view reaches this far under a panel's top edge, so its own hard edge never shows beside
// the panel's rounded corners.
constexpr float kUnderPanel = 27.0f;

void TallestBottomPanel(const engine::Node& n, float& top) {
  if (!n.activeSelf()) return;
  const auto* anchor = n.GetComponent<engine::ui::Anchor>();
  const auto* panel = n.GetComponent<engine::ui::Panel>();
  if (anchor && panel && panel->enabled() && anchor->anchor.y == 0.0f)
    top = std::max(top, anchor->offset.y + panel->size.y * 0.5f - kUnderPanel);
  for (const auto& c : n.children()) TallestBottomPanel(*c, top);
}
}  // namespace

float MenuAreaViewport::Fraction(float bottomUnits, float canvasHeight, float maxFraction) {
  if (canvasHeight <= 0 || bottomUnits <= 0) return 0;
  return std::clamp(bottomUnits / canvasHeight, 0.0f, std::max(0.0f, maxFraction));
}

float MenuAreaViewport::OpenMenuHeight(const engine::Node* root, float atLeast) {
  float top = atLeast;
  if (root) TallestBottomPanel(*root, top);
  return top;
}

void MenuAreaViewport::Start() { Apply(true); }

void MenuAreaViewport::Apply(bool atOnce) {
  const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
  const float band = OpenMenuHeight(menuRoot.get(), bottomUnits);
  const float target = Fraction(band, ui ? ui->canvasSize().y : 0.0f, maxFraction);
  if (atOnce || fraction_ < 0) {
    fraction_ = target;
  } else {
    const float k = std::min(1.0f, engine::Time::unscaledDeltaTime * kEaseRate);
    fraction_ += (target - fraction_) * k;
    if (std::abs(target - fraction_) < 1e-4f) fraction_ = target;
  }
  for (auto& h : cams)
    if (engine::gfx::Camera* cam = h.get()) cam->rect = {0, fraction_, 1, 1 - fraction_};
}
