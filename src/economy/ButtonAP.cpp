/*
 * Shows an AP price, forwards clicks with that price to a target, and leaves checking and paying
 * to separate calls, so a click alone costs nothing. The caller must ask IsEnoughAP before
 * ConsumeAP.
 */
#include "economy/ButtonAP.h"

#include "economy/CoinManager.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Localization.h"
#include "menu/UiWiring.h"

std::string ButtonAP::PriceText(std::int32_t price) {
  return price == 0 ? std::string() : std::to_string(price) + " AP";
}

void ButtonAP::Start() {
  if (!wired_) wired_ = WireButton(this, &ButtonAP::OnButtonClick);
}

void ButtonAP::ConfigAmount(std::int32_t amountNumber) {
  amount = amountNumber;
  if (auto* l = amountLabel.get()) l->SetText(PriceText(amount));
}

void ButtonAP::OnButtonClick() {
  if (engine::Node* t = target.get()) engine::Send(t, func, amount);
}

bool ButtonAP::IsEnoughAP() {
  if (CoinManager::share()->AP >= amount) return true;
  // The notice is optional: without a message line the refusal is silent, but the result is still
  // false.
  if (auto* m = message.get()) m->ShowMessage(engine::ui::GetString("Not Enough AP"), 1.0f);
  return false;
}

void ButtonAP::ConsumeAP() { CoinManager::share()->AP -= amount; }

// Does nothing on a node without a toolkit button.
void ButtonAP::ClickEnable(bool state) {
  if (auto* b = node()->GetComponent<engine::ui::Button>()) b->SetInteractable(state, /*instant=*/true);
}
