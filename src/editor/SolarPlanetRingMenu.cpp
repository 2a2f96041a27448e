/*
 * Runs the ring page on top of the shared item menu, which calls the overrides here to count,
 * choose and release rings. The chosen ring is held in `ring`; bar changes are written straight
 * into its detail record and then applied to its node.
 */
#include "editor/SolarPlanetRingMenu.h"

#include <cmath>

#include "camera/CamManager.h"
#include "engine/World.h"
#include "simulation/Creator.h"
#include "simulation/PlanetSystem.h"
#include "simulation/RingControl.h"

// These names are the texts the layout gives to the bars and the price button, so both sides must
// change together.
void SolarPlanetRingMenu::Awake() {
  OnMessage("OnSelectRingChange", &SolarPlanetRingMenu::OnSelectRingChange);
  OnMessage("OnClickAddNewRingButton", &SolarPlanetRingMenu::OnClickAddNewRingButton);
  OnMessage("OnAxis1Change", &SolarPlanetRingMenu::OnAxis1Change);
  OnMessage("OnAxis2Change", &SolarPlanetRingMenu::OnAxis2Change);
  OnMessage("BackToParentMenu", &SolarPlanetRingMenu::BackToParentMenu);
}

int SolarPlanetRingMenu::ItemCount() const {
  const PlanetSystem* p = planet.get();
  return p ? static_cast<int>(p->rings.size()) : 0;
}

void SolarPlanetRingMenu::ConfigButtons() {
  if (ButtonGP* b = addNewRingButton.get()) {
    b->message = message;
    b->ConfigAmount(Price(ItemCount()));
  }
}

// Harmless when nothing is chosen. The sun is restored before the handle is cleared, while the
// ring can still be reached.
void SolarPlanetRingMenu::ReleaseChosen() {
  if (RingControl* r = ring.get()) {
    r->HighLight(false);
    // Lit by the body's sun again.
    if (PlanetSystem* p = planet.get()) engine::Send(r->node(), "ConfigSunPosition", p->sunPosition.get());
  }
  ring.reset();
}

// Needs a planet and an index from 0 to ItemCount() - 1; neither is checked here.
void SolarPlanetRingMenu::Choose(int index) {
  RingControl* r = planet->rings[index];
  ring = r;
  r->HighLight(true);
  if (CamManager* cam = CamManager::share) engine::Send(r->node(), "ConfigSunPosition", cam->sunPosition());
  // The bar holds whole degrees and the fraction is cut towards zero: -12.7 shows as -12.
  if (ControlBar* b = axis1.get()) b->ConfigInitialValue(static_cast<std::int32_t>(std::trunc(r->detail->axis.x)), -90, 90);
  if (ControlBar* b = axis2.get()) b->ConfigInitialValue(static_cast<std::int32_t>(std::trunc(r->detail->axis.z)), -90, 90);
  if (ValueLabel* l = amountLabel.get()) l->ConfigValue(static_cast<std::int32_t>(ItemCount()));
}

void SolarPlanetRingMenu::OnClickAddNewRingButton() {
  ButtonGP* buy = addNewRingButton.get();
  PlanetSystem* p = planet.get();
  if (!buy || !p || !Creator::share) return;
  if (!buy->IsEnoughGP()) return;
  RingControl* r = Creator::share->CreateRing();
  if (!r) return;
  // Paid only once the ring exists, so a failed creation costs nothing.
  buy->ConsumeGP();
  ToEditLayer(r->node());
  p->AddRing(r, true, true);
  p->CalculateAllocateRadius();
  ChooseNew(ItemCount() - 1);
}

void SolarPlanetRingMenu::ApplyAxis() {
  if (RingControl* r = ring.get()) r->node()->SetLocalEulerAngles(r->detail->axis.angle());
}

void SolarPlanetRingMenu::OnAxis1Change() {
  // Ignores bar reports until the page is initialised.
  if (!isInitial || !ring || !axis1) return;
  ring->detail->axis.x = static_cast<float>(axis1->currentValue);
  ApplyAxis();
}

void SolarPlanetRingMenu::OnAxis2Change() {
  if (!isInitial || !ring || !axis2) return;
  ring->detail->axis.z = static_cast<float>(axis2->currentValue);
  ApplyAxis();
}
