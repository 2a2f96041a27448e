#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "galaxy/GalaxyHud.h"
#include "simulation/Prefab.h"

namespace engine::ui {
class Label;
}

class ButtonGPAP;
class GalaxyControl;
class GalaxyPlanetLifeLabel;
class GalaxyRadar;
class MessageLabel;

// The galaxy screen's menu: the slot title, the earned-mass counter, the two notice lines, the
// three paid arrivals (a random system, an asteroid cloud, another of the player's systems), the
// home-zoom control, the HP toggle with one HP label per body on screen, and the quit dialog.
// Paid buttons send their names to this menu's node; the back key opens and closes the dialog.
class GalaxyMenu : public engine::Component, public GalaxyHud {
 public:
  Prefab hpLabelPrefab;
  GalaxyControl* control = nullptr;
  MessageLabel* mainMessage = nullptr;
  MessageLabel* message = nullptr;
  engine::ui::Label* title = nullptr;
  engine::ui::Label* earnedMassLabel = nullptr;
  GalaxyRadar* radar = nullptr;
  ButtonGPAP* randomButton = nullptr;
  ButtonGPAP* asteroidButton = nullptr;
  ButtonGPAP* mySolarButton = nullptr;
  engine::Node* homeZoomButton = nullptr;
  std::string baseFilename = "SOLAR";
  engine::Node* quitMenu = nullptr;
  engine::Node* hpArea = nullptr;
  bool isShowHP = true;
  std::uint64_t displayedEarnedMass = 0;
  int pressCount = 0;
  std::map<PlanetSystem*, GalaxyPlanetLifeLabel*> hpLabels;

  void Awake() override;
  void Update() override;

  // What the controller asks of its menu.
  void ConfigUI() override;
  void AddPlanetHP(PlanetSystem* planet) override;
  void RemovePlanetHP(PlanetSystem* planet) override;
  void RefundMySolarButton() override;
  void RadarSetMySolar(SolarSystem* solar) override;
  void RadarAddEnemy(SolarSystem* enemy) override;
  void RadarRemoveEnemy(SolarSystem* enemy) override;
  void ShowMainMessage(const std::string& text, float seconds) override;
  void ShowMessage(const std::string& text, float seconds) override;
  void ShowHomeZoomButton(bool visible) override;

  // Bound to the controls.
  void OnClickAddRandomSolar();
  void OnClickAddAsteroid();
  void OnClickAddMySolar();
  void OnClickHomeZoomButton();
  void OnPressHPButton();
  void LoadQuitMenu();
  void ExitQuitMenu();
  void BackToMainScene();

  void UseIndex(int index);
  void UpdateButtons();
  static std::string GetString(const std::string& text);
  // One step of the earned-mass counter towards `earned`: a fifth of a gap above 9, else exact.
  static std::uint64_t RollUp(std::uint64_t displayed, std::uint64_t earned);

 private:
  // Takes the price and counts the press; false (the button has shown why) when it is short.
  bool PaidPress(ButtonGPAP* button);
};
