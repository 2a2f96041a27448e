/*
 * Edits a body's satellites as one page of the family built on SolarPlanetItemMenu. The overrides
 * give the base page its chooser bar, item count, back message and choice steps, and a move of the
 * satellite bar goes straight to the inherited OnChooserChange. The remaining handlers answer the
 * page's own bars and buttons.
 */
#pragma once
#include "economy/ButtonGP.h"
#include "editor/SolarPlanetItemMenu.h"
#include "menu/ButtonSimple.h"
#include "menu/ControlDigitBar.h"
#include "model/Direction.h"

class SubPlanetSystem;

// The body editor's satellite page: choose, buy (50 GP more for each one the body has), and set
// the chosen one's revolution speed and sense, size and orbit tilt.
class SolarPlanetSatelliteMenu : public SolarPlanetItemMenu {
 public:
  engine::Handle<ValueLabel> revolutionLabel;
  engine::Handle<ControlBar> selectCurrentSatelliteBar;
  engine::Handle<ButtonSimple> directionButton;
  engine::Handle<ButtonGP> addNewSatelliteButton;
  engine::Handle<ControlBar> speedBar;
  engine::Handle<ControlDigitBar> sizeBar;
  engine::Handle<ControlBar> axis1, axis2;
  engine::Handle<SubPlanetSystem> subPlanet;
  GameDefine::Direction direction = GameDefine::Direction::CLOCK_WISE;

  // The price depends on nothing but the count passed in: 0 gives 50, 3 gives 200.
  static std::int32_t Price(int satellites) { return 50 * satellites + 50; }

  void Awake() override;

  void OnSelectSatelliteChange() { OnChooserChange(); }
  void OnClickAddNewSatellite();
  void OnSpeedChange();
  void OnClickDirectionButton();
  void OnSatelliteSizeChange();
  void OnAxis1Change();
  void OnAxis2Change();
  void UpdateAmountLabel();
  void UpdateRevolutionLabel();
  void UpdateDirectonButton();

 protected:
  ControlBar* chooser() const override { return selectCurrentSatelliteBar.get(); }
  int ItemCount() const override;
  const char* backMessage() const override { return "BackFromSatelliteMenu"; }
  void ConfigButtons() override;
  void ReleaseChosen() override;
  void Choose(int index) override;
  std::string AxisText() const override;
};
