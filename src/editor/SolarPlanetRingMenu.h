#pragma once
#include "economy/ButtonGP.h"
#include "editor/SolarPlanetItemMenu.h"

class RingControl;

// The body editor's ring page: choose, buy (80 GP more for each ring the body has) and tilt the
// chosen ring, which is lit from the camera while it is chosen.
class SolarPlanetRingMenu : public SolarPlanetItemMenu {
 public:
  engine::Handle<ControlBar> selectCurrentRingBar;
  engine::Handle<ButtonGP> addNewRingButton;
  engine::Handle<ControlBar> axis1, axis2;
  engine::Handle<RingControl> ring;

  static std::int32_t Price(int rings) { return 80 * rings + 80; }

  void Awake() override;

  void OnSelectRingChange() { OnChooserChange(); }
  void OnClickAddNewRingButton();
  void OnAxis1Change();
  void OnAxis2Change();

 protected:
  ControlBar* chooser() const override { return selectCurrentRingBar.get(); }
  int ItemCount() const override;
  const char* backMessage() const override { return "BackFromRingMenu"; }
  void ConfigButtons() override;
  void ReleaseChosen() override;
  void Choose(int index) override;

 private:
  void ApplyAxis();
};
