/*
 * Declares the panel that takes a room from LoadMenu, keeps it as a handle and charges for it when
 * its button is pressed.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "economy/ButtonGP.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "menu/CCMenu.h"
#include "menu/MessageLabel.h"

class GrowingPlanetMenu;
class GrowingRoomButton;

// The panel that unlocks a locked room for GP.
class GrowingRoomUnLock : public CCMenu {
 public:
  engine::Handle<MessageLabel> display;
  GrowingPlanetMenu* menu = nullptr;
  engine::Handle<engine::ui::Label> title;
  engine::Handle<ButtonGP> unlockButton;  // sends "OnUnlockButtonClick" here
  // In GP; the same field sets the price shown and the amount checked and deducted.
  std::int32_t requireGP = 150;
  engine::Handle<GrowingRoomButton> room;

  void Awake() override;

  void LoadMenu(GrowingRoomButton* button);
  void OnUnlockButtonClick();
  void Hidden() override { CCMenu::Hidden(); }
  static std::string GetString(std::string_view text);
};
