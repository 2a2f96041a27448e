#pragma once
#include "engine/Component.h"
#include "galaxy/GalaxyHud.h"

class GalaxyControl;
class MessageLabel;

// The galaxy screen's stand-in menu while no full galaxy menu is installed: the two message
// lines, a way back to the hub (button and back key, both saving the player's system). It has no
// HP labels, radar or paid buttons.
class GalaxyBasicHud : public engine::Component, public GalaxyHud {
 public:
  GalaxyControl* control = nullptr;
  MessageLabel* mainMessage = nullptr;
  MessageLabel* message = nullptr;

  void Update() override;
  void OnClickBackButton();

  void ShowMainMessage(const std::string& text, float seconds) override;
  void ShowMessage(const std::string& text, float seconds) override;
};
