/*
 * Draws the AP and GP read-out and lets the shown numbers run after the balances in CoinManager.
 * AddTo builds the icons and labels, Start takes over the current balances so that the first
 * display does not count up from zero, and Update moves a number as long as it differs from its
 * balance.
 */
#include "economy/DisplayCoin.h"

#include "engine/ui/Image.h"
#include "menu/LayoutKit.h"

#include <cstdlib>

#include "economy/CoinManager.h"

std::string DisplayCoin::Text(const std::string& title, std::int32_t amount) {
  return title + " : " + std::to_string(amount);
}

std::int32_t DisplayCoin::UpdateLabel(engine::ui::Label* label, const std::string& title,
                                      std::int32_t currentvalue, std::int32_t number) {
  // In 64 bits: the gap between two 32-bit amounts can exceed the 32-bit range.
  const std::int64_t step = (static_cast<std::int64_t>(number) - currentvalue) / 2;
  // A gap below 10 is closed at once, since halving whole numbers would stick at a gap of 1, where
  // the step is 0. From 100 to 120 the label shows 110, 115 and then 120.
  const std::int32_t shown = std::llabs(step) < 5 ? number : static_cast<std::int32_t>(currentvalue + step);
  if (label) label->SetText(Text(title, shown));
  return shown;
}

void DisplayCoin::Start() {
  coin_ = CoinManager::share();
  displayAP = coin_->AP;
  displayGP = coin_->GP;
  if (auto* l = LabelAP.get()) l->SetText(Text("AP", displayAP));
  if (auto* l = LabelGP.get()) l->SetText(Text("GP", displayGP));
}

void DisplayCoin::Update() {
  // There is nothing to follow until Start has run.
  if (!coin_) return;
  if (displayAP != coin_->AP) displayAP = UpdateLabel(LabelAP.get(), "AP", displayAP, coin_->AP);
  if (displayGP != coin_->GP) displayGP = UpdateLabel(LabelGP.get(), "GP", displayGP, coin_->GP);
}

DisplayCoin* DisplayCoin::AddTo(engine::Node* bar, const Placement& at) {
  using engine::ui::Image;
  auto* coins = bar->AddComponent<DisplayCoin>();
  auto* apIcon = LayoutKit::At(bar, "APIcon", {at.iconX, at.apY})->AddComponent<Image>("glow");
  apIcon->size = glm::vec2(at.iconSize);
  apIcon->color = {0.3f, 0.9f, 1, 1};
  auto* gpIcon = LayoutKit::At(bar, "GPIcon", {at.iconX, at.gpY})->AddComponent<Image>("coin");
  gpIcon->size = glm::vec2(at.iconSize - 4);
  gpIcon->color = {1, 0.78f, 0.3f, 1};
  const glm::vec2 box{at.labelWidth, 40};
  coins->LabelAP = LayoutKit::AddLabel(bar, "LabelAP", {at.labelX, at.apY}, box, at.font, engine::ui::HAlign::Left);
  coins->LabelGP = LayoutKit::AddLabel(bar, "LabelGP", {at.labelX, at.gpY}, box, at.font, engine::ui::HAlign::Left);
  return coins;
}
