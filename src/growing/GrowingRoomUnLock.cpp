/*
 * Sells a locked room: LoadMenu stores the room and shows the price, and the button's message
 * later spends the GP and has the screen unlock that room. LoadMenu has to run first, since the
 * click acts on the stored room.
 */
#include "growing/GrowingRoomUnLock.h"

#include "economy/CoinManager.h"
#include "engine/ui/Localization.h"
#include "growing/GrowingPlanetMenu.h"
#include "growing/GrowingRoomButton.h"

void GrowingRoomUnLock::Awake() { OnMessage("OnUnlockButtonClick", &GrowingRoomUnLock::OnUnlockButtonClick); }

void GrowingRoomUnLock::LoadMenu(GrowingRoomButton* button) {
  room = button;
  if (auto* t = title.get())
    t->SetText(GetString("Unlock Slot") + " " + std::to_string((button ? button->index : 0) + 1));
  if (ButtonGP* b = unlockButton.get()) b->ConfigAmount(requireGP);
  Show();
}

void GrowingRoomUnLock::OnUnlockButtonClick() {
  GrowingRoomButton* button = room.get();
  // A room that is gone or already open ends here, before any GP is taken.
  if (!button || !button->isLocked) return;
  CoinManager* coins = CoinManager::share();
  if (coins->GP < requireGP) {
    if (MessageLabel* m = display.get()) m->ShowMessage(GetString("Not Enough GP"), 1.0f);
    return;
  }
  // Stored at once, like the unlock flag it pays for: a crash must not leave one without the other.
  coins->AddGP(-requireGP);
  if (menu) menu->UnlockButton(button);
}

std::string GrowingRoomUnLock::GetString(std::string_view text) { return engine::ui::GetString(text); }
