#pragma once
#include "economy/ButtonAP.h"
#include "economy/ButtonGP.h"
#include "editor/SolarPlanetItemMenu.h"
#include "menu/ButtonSimple.h"
#include "model/Direction.h"

class AsteroidBelt;

// The body editor's belt page: choose, buy a belt (5 AP more for each belt the body has), buy
// ten more rocks for GP (below 100), and set the chosen belt's turn and tilt.
class SolarPlanetAsteroidMenu : public SolarPlanetItemMenu {
 public:
  static constexpr int kMaxAmount = 100;

  engine::Handle<ValueLabel> revolutionLabel;
  engine::Handle<ControlBar> selectCurrentAsteroidBeltBar;
  engine::Handle<ButtonSimple> directionButton;
  engine::Handle<ButtonAP> addNewAsteroidBeltButton;
  engine::Handle<ButtonGP> addAsteroidAmountButton;
  engine::Handle<ControlBar> speedBar, axis1, axis2;
  engine::Handle<AsteroidBelt> asteroidBelt;
  GameDefine::Direction direction = GameDefine::Direction::CLOCK_WISE;

  static std::int32_t Price(int belts) { return 5 * belts + 5; }

  void Awake() override;

  void OnSelectAsteroidBeltChange() { OnChooserChange(); }
  void OnClickAddNewAsteroidBeltButton();
  void OnClickAddAsteroidAmountButton();
  void OnSpeedChange();
  void OnClickDirectionButton();
  void OnAxis1Change();
  void OnAxis2Change();
  void UpdateAmountLabel();
  void UpdateRevolutionLabel();
  void UpdateDirectonButton();

 protected:
  ControlBar* chooser() const override { return selectCurrentAsteroidBeltBar.get(); }
  int ItemCount() const override;
  const char* backMessage() const override { return "BackFromAsteroidMenu"; }
  void ConfigButtons() override;
  void ReleaseChosen() override;
  void Choose(int index) override;
};
