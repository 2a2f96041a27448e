#pragma once
#include "engine/Component.h"
#include "engine/Message.h"
#include "engine/Node.h"
#include "menu/ButtonSimple.h"
#include "menu/ControlBar.h"
#include "menu/ValueLabel.h"

#include "simulation/SolarSystem.h"
class SolarSystemMenu;

// The orbit chooser of the solar menu: a bar over the elliptical orbits; the chosen orbit's line
// is drawn red while it is chosen. The choice is kept between showings.
class SolarSelectOrbitMenu : public engine::Component {
 public:
  engine::Handle<SolarSystemMenu> menu;
  engine::Handle<ControlBar> orbitSelectBar;
  engine::Handle<ValueLabel> orbitPlanetCount;
  engine::Handle<ButtonSimple> enterOrbitButton;
  bool isShowOrbitLine = true;
  engine::Handle<SolarSystem> solar;
  int currentOrbit = 0;
  bool isInitial = false;

  void Awake() override;  // "OnOrbitBarChange", "OnClickEnterOrbit", "OnClickCancel"

  void Show(bool showOrbitLine);
  void Hidden();
  void ShowOrbitLine(int index, bool isShow, engine::Color color);
  void OnOrbitBarChange();
  void OnClickEnterOrbit();
  void OnClickCancel();

 private:
  int NumberOfOrbit() const;
  // The chosen orbit's line back to white and to the menu's setting.
  void ResetChosenLine();
};
