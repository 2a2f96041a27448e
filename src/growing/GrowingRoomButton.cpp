/*
 * Shows one room's state on its labels and lock image, and passes a click to the screen as a
 * pointer to this button, leaving the choice of action there.
 */
#include "growing/GrowingRoomButton.h"

#include "engine/ui/Localization.h"
#include "growing/GrowingPlanetMenu.h"
#include "menu/UiWiring.h"

void GrowingRoomButton::Start() {
  if (!wired_) wired_ = WireButton(this, &GrowingRoomButton::OnButtonClick);
}

void GrowingRoomButton::Config(int roomIndex, bool isOpen) {
  isLocked = !isOpen;
  index = roomIndex;
  // The index counts from 0 and the caption from 1, so index 2 reads as slot 3.
  if (auto* l = slotLabel.get()) l->SetText(GetString("Slot") + " " + std::to_string(index + 1));
  SetMessage(isLocked ? GetString("Unlock") : std::string());
  if (engine::Node* lock = LockImage.get()) lock->SetActive(isLocked);
}

void GrowingRoomButton::OnButtonClick() {
  if (menu) menu->OnClickRoomButton(this);
}

void GrowingRoomButton::ShowSelected(bool state) {
  if (engine::Node* s = selectImage.get()) s->SetActive(state);
}

void GrowingRoomButton::SetMessage(std::string text) {
  if (auto* l = messageLabel.get()) l->SetText(std::move(text));
}

std::string GrowingRoomButton::GetString(std::string_view text) { return engine::ui::GetString(text); }
