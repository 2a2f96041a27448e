#include "economy/ButtonGPAP.h"

#include "economy/ButtonAP.h"
#include "economy/ButtonGP.h"
#include "economy/CoinManager.h"
#include "engine/World.h"
#include "engine/ui/Localization.h"

void ButtonGPAP::ConfigAmount(std::int32_t GP, std::int32_t AP) {
  amountGP = GP;
  amountAP = AP;
  if (amountAPLabel) amountAPLabel(ButtonAP::PriceText(amountAP));
  if (amountGPLabel) amountGPLabel(ButtonGP::PriceText(amountGP));
}

void ButtonGPAP::OnButtonClick() {
  if (engine::Node* t = target.get()) engine::Send(t, func);
}

bool ButtonGPAP::IsEnoughGP() {
  if (CoinManager::share()->GP >= amountGP) return true;
  if (message) message(engine::ui::GetString("Not Enough GP"), 1.0f);
  return false;
}

bool ButtonGPAP::IsEnoughAP() {
  if (CoinManager::share()->AP >= amountAP) return true;
  if (message) message(engine::ui::GetString("Not Enough AP"), 1.0f);
  return false;
}

void ButtonGPAP::Consume() {
  CoinManager* coin = CoinManager::share();
  coin->GP -= amountGP;
  coin->AP -= amountAP;
}

void ButtonGPAP::Refund() {
  CoinManager* coin = CoinManager::share();
  coin->GP += amountGP;
  coin->AP += amountAP;
}

void ButtonGPAP::ClickEnable(bool state) {
  if (clickable) clickable(state);
}
