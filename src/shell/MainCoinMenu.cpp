/*
 * Shows the player's AP figures and carries out the trades of the points menu on the balances held
 * by CoinManager. Each trade fetches the manager if Show has not done so yet, turns back when it
 * cannot be made, then changes the balances and stores them. Only a level up rewrites the labels,
 * since the exchanges leave the level, the ceiling and the rate alone.
 */
#include "shell/MainCoinMenu.h"

#include <algorithm>
#include <limits>
#include <string>

#include "economy/CoinManager.h"

namespace {
// Adds in 64 bits and clamps to the 32-bit range, so a balance near 2147483647 stops there instead
// of overflowing.
std::int32_t AddSaturated(std::int32_t a, std::int64_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

std::int32_t MainCoinMenu::ExchangeGain(std::int32_t ap) {
  if (ap <= 0) return 0;
  // Whole-number arithmetic: AP x 0.9 cut toward zero, without a float's rounding.
  const std::int64_t gained = static_cast<std::int64_t>(ap) * 9 / 10;
  // 10 AP give 9 GP and 7 give 6 (63 / 10). 1 AP would be cut to 0, so it is lifted to 1 and no
  // exchange takes AP for nothing.
  return static_cast<std::int32_t>(std::max<std::int64_t>(gained, 1));
}

void MainCoinMenu::Show() {
  manager = CoinManager::share();
  RefreshLabel();
  CCMenu::Show();
}

void MainCoinMenu::RefreshLabel() {
  if (!manager) return;
  if (auto* l = apLevelLabel.get()) l->SetText(GetString("AP Level") + " : " + std::to_string(manager->apLevel));
  if (auto* l = apMaxLabel.get()) l->SetText(GetString("Max AP") + " : " + std::to_string(manager->maxAP));
  if (auto* l = apStepLabel.get())
    l->SetText("AP : +" + std::to_string(manager->apPerHour) + " / " + GetString("hr"));
  ButtonSimple* up = apLevelupButton.get();
  // The rate decides the top, not the level number: at exactly 1000 an hour one more level up is
  // still offered.
  if (manager->apPerHour > kMaxApPerHour) {
    if (auto* l = apLevelLabel.get()) l->SetText(GetString("AP Level") + " : " + GetString("Max"));
    if (up) up->node()->SetActive(false);
    return;
  }
  if (up) {
    up->node()->SetActive(true);
    if (auto* l = up->label.get())
      l->SetText(GetString("AP Level Up") + " ( " + std::to_string(manager->GetRequiredGPforAPLevelUpgrade()) +
                 " GP )");
  }
}

void MainCoinMenu::Notice(const std::string& text) {
  if (MessageLabel* m = message.get()) m->ShowMessage(text, 1.0f);
}

void MainCoinMenu::OnClickAPLevelup() {
  if (!manager) manager = CoinManager::share();
  if (manager->apPerHour > kMaxApPerHour) return;  // the button is gone at the top level
  const std::int32_t price = manager->GetRequiredGPforAPLevelUpgrade();
  if (manager->GP < price) {
    Notice(GetString("Not Enough GP"));
    return;
  }
  manager->GP -= price;
  // Stored with the new level in one flush, so that no stop in between gives a level for free.
  manager->SaveValue("GP_Value", manager->GP, false);
  manager->IncreaseAPLevel();
  RefreshLabel();
}

void MainCoinMenu::OnClickAPExchange() {
  if (!manager) manager = CoinManager::share();
  if (manager->AP <= 0) {
    Notice(GetString("No AP can use"));
    return;
  }
  const std::int32_t gained = ExchangeGain(manager->AP);
  manager->GP = AddSaturated(manager->GP, gained);
  manager->AP = 0;
  // Both amounts at once: a stop before the next pause keeps the exchange whole.
  manager->SaveData();
  Notice(GetString("Add") + " " + std::to_string(gained) + " GP");
}

void MainCoinMenu::OnClickGPExchange() {
  if (!manager) manager = CoinManager::share();
  if (manager->GP <= 0) {
    Notice(GetString("No GP can use"));
    return;
  }
  // Zero or negative when AP is at or above its ceiling; both count as full, and no GP is taken.
  const std::int64_t room = static_cast<std::int64_t>(manager->maxAP) - manager->AP;
  if (room <= 0) {
    Notice(GetString("AP is full"));
    return;
  }
  // One GP becomes one AP, without the tenth lost the other way. With 80 GP and AP at 70 of 100,
  // 30 move and 50 GP remain, so GP cannot fall below zero nor AP pass maxAP.
  const auto moved = static_cast<std::int32_t>(std::min<std::int64_t>(manager->GP, room));
  manager->AP += moved;
  manager->GP -= moved;
  manager->SaveData();
  Notice(GetString("Add") + " " + std::to_string(moved) + " AP");
}

void MainCoinMenu::OnClickFreeGP() { CallFunction("LoadFreeCoinMenu"); }
void MainCoinMenu::OnClickReturn() { CallFunction("LoadMainMenu"); }
