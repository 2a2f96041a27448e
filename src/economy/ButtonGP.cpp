/*
 * Keeps a GP price and offers showing, checking and paying it as separate steps around a click
 * message. All of them read the same amount, so ConfigAmount must come before the others.
 */
#include "economy/ButtonGP.h"

#include "economy/CoinManager.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Localization.h"
#include "menu/UiWiring.h"

std::string ButtonGP::PriceText(std::int32_t price) {
  return price == 0 ? std::string() : std::to_string(price) + " GP";
}

void ButtonGP::Start() {
  // Wiring is kept to one success, so a click is not handled twice; a false result lets a later
  // Start try again.
  if (!wired_) wired_ = WireButton(this, &ButtonGP::OnButtonClick);
}

void ButtonGP::ConfigAmount(std::int32_t amountNumber) {
  amount = amountNumber;
  if (auto* l = amountLabel.get()) l->SetText(PriceText(amount));
}

void ButtonGP::OnButtonClick() {
  if (engine::Node* t = target.get()) engine::Send(t, func, amount);
}

bool ButtonGP::IsEnoughGP() {
  if (CoinManager::share()->GP >= amount) return true;
  if (auto* m = message.get()) m->ShowMessage(engine::ui::GetString("Not Enough GP"), 1.0f);
  return false;
}

// The balance may go negative if IsEnoughGP was not asked first.
void ButtonGP::ConsumeGP() { CoinManager::share()->GP -= amount; }

void ButtonGP::ClickEnable(bool state) {
  if (auto* b = node()->GetComponent<engine::ui::Button>()) b->SetInteractable(state, /*instant=*/true);
}
