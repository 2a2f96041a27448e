#pragma once
#include "engine/Node.h"
#include "menu/ButtonSimple.h"
#include "menu/CCMenu.h"
#include "menu/ControlBar.h"
#include "menu/ControlDigitBar.h"
#include "menu/ValueLabel.h"
#include "model/Direction.h"

class SolarPlanetEditMenu;
class PlanetSystem;
class PlanetAxisLine;

// The body editor's page for the tilt of the spin axis (two bars, the axis drawn through the
// body) and the spin's speed and sense.
class SolarPlanetDetailEdit : public CCMenu {
 public:
  engine::Handle<SolarPlanetEditMenu> control;
  engine::Handle<PlanetAxisLine> line;
  engine::Handle<ControlBar> axis1, axis2;
  engine::Handle<ControlDigitBar> speedBar;
  engine::Handle<ValueLabel> revolutionLabel;
  engine::Handle<ButtonSimple> directionButton;
  engine::Handle<PlanetSystem> planet;
  GameDefine::Direction direction = GameDefine::Direction::CLOCK_WISE;

  void Awake() override;

  void Show() override;
  void Hidden() override;
  void DisplayInfo();
  void BackToParentMenu();
  void OnAxis1Update();
  void OnAxis2Update();
  void OnSelfRotationSpeedUpdate();
  void OnClickChangeDirection();
  void UpdateRevolutionLabel();
  void UpdateDirectonButton();

 private:
  void SendSpin();
};
