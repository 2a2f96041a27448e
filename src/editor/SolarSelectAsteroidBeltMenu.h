#pragma once
#include "engine/Component.h"
#include "engine/Node.h"
#include "menu/ControlBar.h"
#include "menu/ValueLabel.h"

#include "simulation/AsteroidBelt.h"
#include "simulation/SolarSystem.h"
class SolarSystemMenu;

// The belt chooser of the solar menu: a bar over the solar belts; the chosen belt is
// highlighted while it is chosen. The choice is kept between showings.
class SolarSelectAsteroidBeltMenu : public engine::Component {
 public:
  engine::Handle<SolarSystemMenu> menu;
  engine::Handle<ControlBar> asteroidBeltSelectBar;
  engine::Handle<ValueLabel> amount;
  int currentIndex = 0;
  engine::Handle<SolarSystem> solar;
  engine::Handle<AsteroidBelt> belt;
  bool isInitial = false;

  void Awake() override;  // "OnAsteroidSelectBarChange", "OnClickEnterAsteroidBelt"

  void Show();
  void Hidden();
  void OnAsteroidSelectBarChange();
  void OnClickEnterAsteroidBelt();

 private:
  int NumberOfBelt() const;
};
