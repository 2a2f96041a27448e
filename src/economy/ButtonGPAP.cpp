/*
 * Handles one action that costs GP and AP together, with a check for each currency but a joint
 * payment and refund. The caller should pass both checks before Consume, which tests neither.
 */
#include "economy/ButtonGPAP.h"

#include "economy/ButtonAP.h"
#include "economy/ButtonGP.h"
#include "economy/CoinManager.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Localization.h"
#include "menu/UiWiring.h"

void ButtonGPAP::Start() {
  if (!wired_) wired_ = WireButton(this, &ButtonGPAP::OnButtonClick);
}

void ButtonGPAP::ConfigAmount(std::int32_t GP, std::int32_t AP) {
  amountGP = GP;
  amountAP = AP;
  // Each price is formatted on its own: 0 GP with 5 AP leaves the GP label empty and shows "5 AP".
  if (auto* l = amountAPLabel.get()) l->SetText(ButtonAP::PriceText(amountAP));
  if (auto* l = amountGPLabel.get()) l->SetText(ButtonGP::PriceText(amountGP));
}

void ButtonGPAP::OnButtonClick() {
  // The message carries no amount, since there are two prices.
  if (engine::Node* t = target.get()) engine::Send(t, func);
}

bool ButtonGPAP::IsEnoughGP() {
  if (CoinManager::share()->GP >= amountGP) return true;
  if (auto* m = message.get()) m->ShowMessage(engine::ui::GetString("Not Enough GP"), 1.0f);
  return false;
}

bool ButtonGPAP::IsEnoughAP() {
  if (CoinManager::share()->AP >= amountAP) return true;
  if (auto* m = message.get()) m->ShowMessage(engine::ui::GetString("Not Enough AP"), 1.0f);
  return false;
}

void ButtonGPAP::Consume() {
  CoinManager* coin = CoinManager::share();
  coin->GP -= amountGP;
  coin->AP -= amountAP;
}

// Gives back the current amounts, not what was once taken, so ConfigAmount must not change them
// between Consume and Refund.
void ButtonGPAP::Refund() {
  CoinManager* coin = CoinManager::share();
  coin->GP += amountGP;
  coin->AP += amountAP;
}

void ButtonGPAP::ClickEnable(bool state) {
  if (auto* b = node()->GetComponent<engine::ui::Button>()) b->SetInteractable(state, /*instant=*/true);
}
