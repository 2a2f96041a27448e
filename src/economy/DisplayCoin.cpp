#include "economy/DisplayCoin.h"

#include <cstdlib>

#include "economy/CoinManager.h"

std::string DisplayCoin::Text(const std::string& title, std::int32_t amount) {
  return title + " : " + std::to_string(amount);
}

std::int32_t DisplayCoin::UpdateLabel(engine::ui::Label* label, const std::string& title,
                                      std::int32_t currentvalue, std::int32_t number) {
  // In 64 bits: the gap between two 32-bit amounts can exceed the 32-bit range.
  const std::int64_t step = (static_cast<std::int64_t>(number) - currentvalue) / 2;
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
  if (!coin_) return;
  if (displayAP != coin_->AP) displayAP = UpdateLabel(LabelAP.get(), "AP", displayAP, coin_->AP);
  if (displayGP != coin_->GP) displayGP = UpdateLabel(LabelGP.get(), "GP", displayGP, coin_->GP);
}
