/*
 * Runs the satellite page: choosing, buying, and editing the orbit speed, direction, tilt and size
 * of one satellite. The shared item menu drives it through the overrides, and `subPlanet` holds
 * the current choice. Bar handlers write into that satellite's detail record first and then tell
 * it, the planet or the labels to catch up.
 */
#include "editor/SolarPlanetSatelliteMenu.h"

#include <cmath>

#include "editor/SpinText.h"
#include "simulation/Creator.h"
#include "simulation/PlanetSystem.h"
#include "simulation/SubPlanetSystem.h"

void SolarPlanetSatelliteMenu::Awake() {
  OnMessage("OnSelectSatelliteChange", &SolarPlanetSatelliteMenu::OnSelectSatelliteChange);
  OnMessage("OnClickAddNewSatellite", &SolarPlanetSatelliteMenu::OnClickAddNewSatellite);
  OnMessage("OnSpeedChange", &SolarPlanetSatelliteMenu::OnSpeedChange);
  OnMessage("OnClickDirectionButton", &SolarPlanetSatelliteMenu::OnClickDirectionButton);
  OnMessage("OnSatelliteSizeChange", &SolarPlanetSatelliteMenu::OnSatelliteSizeChange);
  OnMessage("OnAxis1Change", &SolarPlanetSatelliteMenu::OnAxis1Change);
  OnMessage("OnAxis2Change", &SolarPlanetSatelliteMenu::OnAxis2Change);
  OnMessage("BackToParentMenu", &SolarPlanetSatelliteMenu::BackToParentMenu);
}

int SolarPlanetSatelliteMenu::ItemCount() const {
  const PlanetSystem* p = planet.get();
  return p ? static_cast<int>(p->subPlanets.size()) : 0;
}

// A black hole shows no tilt, so its text is empty. hasDetail() is asked before type(), as the
// kind comes from the record.
std::string SolarPlanetSatelliteMenu::AxisText() const {
  const PlanetSystem* p = planet.get();
  if (p && p->hasDetail() && p->type() == GameDefine::PlanetType::blackhole) return {};
  return SolarPlanetItemMenu::AxisText();
}

void SolarPlanetSatelliteMenu::ConfigButtons() {
  if (ButtonGP* b = addNewSatelliteButton.get()) {
    b->message = message;
    // The price follows the count, so it has to be set again whenever a satellite is added.
    b->ConfigAmount(Price(ItemCount()));
  }
}

void SolarPlanetSatelliteMenu::ReleaseChosen() {
  if (SubPlanetSystem* s = subPlanet.get()) s->HiddenSubPlanetOrbit();
  subPlanet.reset();
}

// Needs a planet and an index from 0 to ItemCount() - 1. The bars are filled from the record, and
// the direction is read last, ready for the next speed change.
void SolarPlanetSatelliteMenu::Choose(int index) {
  SubPlanetSystem* s = planet->subPlanets[index];
  subPlanet = s;
  s->ShowSubPlanetOrbit();
  const auto& d = *s->detail;
  if (ControlBar* b = speedBar.get()) b->ConfigInitialValue(SpinText::SpeedBarValue(d.orbitRotateSpeed), 0, 1000);
  // The bar shows a size outside its range at its nearest end; the record keeps its own size
  // until the player moves the bar.
  if (ControlBar* b = sizeBar.get())
    b->ConfigInitialValue(static_cast<std::int32_t>(std::trunc(d.radius * 1000.0f)), 100, 750);
  if (ControlBar* b = axis1.get()) b->ConfigInitialValue(static_cast<std::int32_t>(std::trunc(d.orbitAxis.x)), -90, 90);
  if (ControlBar* b = axis2.get()) b->ConfigInitialValue(static_cast<std::int32_t>(std::trunc(d.orbitAxis.z)), -90, 90);
  UpdateAmountLabel();
  UpdateRevolutionLabel();
  UpdateDirectonButton();
}

void SolarPlanetSatelliteMenu::UpdateAmountLabel() {
  if (ValueLabel* l = amountLabel.get()) l->ConfigValue(static_cast<std::int32_t>(ItemCount()));
}

void SolarPlanetSatelliteMenu::UpdateRevolutionLabel() {
  if (SubPlanetSystem* s = subPlanet.get()) SpinText::ShowRevolution(revolutionLabel.get(), s->detail->orbitRotateSpeed);
}

void SolarPlanetSatelliteMenu::UpdateDirectonButton() {
  SubPlanetSystem* s = subPlanet.get();
  if (!s) return;
  // Kept because the speed bar runs from 0 to 1000 and carries no sign; OnSpeedChange needs the
  // direction to rebuild a signed speed.
  direction = SpinText::DirectionOf(s->detail->orbitRotateSpeed);
  if (ButtonSimple* b = directionButton.get())
    if (b->label) b->label->SetText(GetString(SpinText::DirectionKey(s->detail->orbitRotateSpeed)));
}

// The order protects the player's points: enough GP, then a created satellite, then payment. The
// count is read after adding, so with two satellites before, the new one is chosen as index 3 - 1
// = 2.
void SolarPlanetSatelliteMenu::OnClickAddNewSatellite() {
  ButtonGP* buy = addNewSatelliteButton.get();
  PlanetSystem* p = planet.get();
  if (!buy || !p || !Creator::share) return;
  if (!buy->IsEnoughGP()) return;
  SubPlanetSystem* s = Creator::share->CreateSubPlanet();
  if (!s) return;
  buy->ConsumeGP();
  ToEditLayer(s->node());
  p->AddSubPlanet(s, true, true);
  p->CalculateAllocateRadius();
  ChooseNew(ItemCount() - 1);
}

void SolarPlanetSatelliteMenu::OnSpeedChange() {
  SubPlanetSystem* s = subPlanet.get();
  if (!isInitial || !s || !speedBar) return;
  s->detail->orbitRotateSpeed = SpinText::SpeedFromBar(direction, speedBar->currentValue);
  UpdateRevolutionLabel();
}

void SolarPlanetSatelliteMenu::OnClickDirectionButton() {
  SubPlanetSystem* s = subPlanet.get();
  if (!s) return;
  // The direction is the sign of the speed, so reversing keeps the pace. The button update also
  // refreshes `direction`, without which the next bar move would undo the reversal.
  s->detail->orbitRotateSpeed = -s->detail->orbitRotateSpeed;
  UpdateDirectonButton();
}

void SolarPlanetSatelliteMenu::OnSatelliteSizeChange() {
  SubPlanetSystem* s = subPlanet.get();
  if (!isInitial || !s || !sizeBar) return;
  // The bar counts thousandths: 250 becomes a radius of 0.25, the inverse of the scaling in
  // Choose.
  s->detail->radius = static_cast<float>(sizeBar->currentValue) / 1000.0f;
  s->OnSubPlantSizeChange();
  // The space the planet allocates is worked out again, since the satellite's size has changed.
  if (PlanetSystem* p = planet.get()) p->CalculateAllocateRadius();
}

void SolarPlanetSatelliteMenu::OnAxis1Change() {
  SubPlanetSystem* s = subPlanet.get();
  if (!isInitial || !s || !axis1) return;
  s->detail->orbitAxis.x = static_cast<float>(axis1->currentValue);
  // The satellite is told after the record is written, so that it works from the new tilt.
  s->OnSubPlanetOrbitAxisChange();
}

void SolarPlanetSatelliteMenu::OnAxis2Change() {
  SubPlanetSystem* s = subPlanet.get();
  if (!isInitial || !s || !axis2) return;
  s->detail->orbitAxis.z = static_cast<float>(axis2->currentValue);
  s->OnSubPlanetOrbitAxisChange();
}
