#pragma once
#include <cstdint>
#include <string>

#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "menu/ButtonSimple.h"
#include "menu/CCMenu.h"
#include "menu/MessageLabel.h"
#include "menu/ValueLabel.h"

class SolarPlanetEditMenu;
class PlanetSystem;
class ButtonAP;
class ButtonGP;

// The main page of the body editor: what the body is, its level-up (timed in real time for AP,
// at once for GP, sooner with the body's earned mass), the fixed-size switch, and the ways to
// the other pages and panels.
//
// A timed level-up lives in the body's record: it runs on while the editor or the game is
// closed and completes the next time this page shows after its stop time; completing stops the
// timer first, so one timer never gives two levels.
class SolarPlanetMainMenu : public CCMenu {
 public:
  engine::Handle<SolarPlanetEditMenu> control;
  engine::Handle<MessageLabel> message;
  engine::Handle<engine::ui::Label> planetName;
  engine::Handle<ValueLabel> planetLevel, planetSize, planetMass, planetEarnedMass, levelupTime;
  engine::Handle<ButtonAP> levelupButton;
  engine::Handle<ButtonGP> levelupInstantButton;
  engine::Handle<ButtonAP> editPlanetButton;
  engine::Handle<ButtonSimple> asteroidBeltButton, ringButton, satelliteButton, toNeutronBUtton, toBlackHoleButton,
      planetDestroyButton, useEarnedMassButton, fixedPlanetRadiusButton;
  engine::Handle<engine::ui::Label> earnedMassToTime;
  engine::Handle<PlanetSystem> planet;
  std::uint64_t earningTime = 0;
  float deltaTime = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Show() override;
  void Hidden() override;
  void DisplayInfo();
  void UpdateFixedPlanetRadiusButton();
  void UpdateLevelupInfo(std::int64_t requiredTime);
  void PlanetLevelUp();
  std::int64_t GetPlanetLevelupTime() const;
  std::int32_t GetPlanetLevelupAP() const;
  std::int32_t GetInstanteUpgradeGP(std::int64_t currentTime) const;

  // The caption of the earned-mass button in the player's language (not looked up).
  static std::string EarnedMassCaption(int language, std::uint64_t seconds);
  // The text of a mass: grouped below 10000, else grouped with its short form.
  static std::string MassText(std::uint64_t mass);

  void OnClickBeginLevelup();
  void OnClickInstantLevelup();
  void OnClickUseEarnedMass();
  void OnClickEditPlanetButton();
  void OnClickAsteroidBeltButtoon();
  void OnClickRingButton();
  void OnClickSatelliteButton();
  void OnClickToNeutonStarButton();
  void OnClickToBlackHoleButton();
  void OnClickDestroyPlanetButton();
  void OnClickFixedPlanetRadiusButton();

 private:
  void ShowEarnedMassButton();
  // True when the body may change kind; else the level notice.
  bool HasLevel(std::int32_t required);
  void GiveMessageLine();
};
