/*
 * Lets the player choose, buy and adjust the asteroid belts of one body. The base menu handles the
 * chooser and calls the overrides here to count the belts, set up the buttons, release the old
 * choice and load a new one. Edits go straight into the chosen belt's detail record, and the
 * labels are then refreshed from that record. Speed is stored signed, while the bar holds only its
 * size and the direction is kept beside it.
 */
#include "editor/SolarPlanetAsteroidMenu.h"

#include <cmath>

#include "editor/SolarAsteroidBeltEdit.h"
#include "editor/SpinText.h"
#include "simulation/AsteroidBelt.h"
#include "simulation/Creator.h"
#include "simulation/PlanetSystem.h"

// The controls reach these handlers by message name, so each string must match the one set in the
// layout.
void SolarPlanetAsteroidMenu::Awake() {
  OnMessage("OnSelectAsteroidBeltChange", &SolarPlanetAsteroidMenu::OnSelectAsteroidBeltChange);
  OnMessage("OnClickAddNewAsteroidBeltButton", &SolarPlanetAsteroidMenu::OnClickAddNewAsteroidBeltButton);
  OnMessage("OnClickAddAsteroidAmountButton", &SolarPlanetAsteroidMenu::OnClickAddAsteroidAmountButton);
  OnMessage("OnSpeedChange", &SolarPlanetAsteroidMenu::OnSpeedChange);
  OnMessage("OnClickDirectionButton", &SolarPlanetAsteroidMenu::OnClickDirectionButton);
  OnMessage("OnAxis1Change", &SolarPlanetAsteroidMenu::OnAxis1Change);
  OnMessage("OnAxis2Change", &SolarPlanetAsteroidMenu::OnAxis2Change);
  OnMessage("BackToParentMenu", &SolarPlanetAsteroidMenu::BackToParentMenu);
}

// Without a body the count is 0, which also makes the quoted price that of a first belt, 5 AP.
int SolarPlanetAsteroidMenu::ItemCount() const {
  const PlanetSystem* p = planet.get();
  return p ? static_cast<int>(p->asteroidBelts.size()) : 0;
}

void SolarPlanetAsteroidMenu::ConfigButtons() {
  if (ButtonAP* b = addNewAsteroidBeltButton.get()) {
    b->message = message;
    b->ConfigAmount(Price(ItemCount()));
  }
  if (ButtonGP* b = addAsteroidAmountButton.get()) b->message = message;
}

// The highlight goes off before the handle is cleared, since afterwards the old belt can no longer
// be reached from here.
void SolarPlanetAsteroidMenu::ReleaseChosen() {
  if (AsteroidBelt* b = asteroidBelt.get()) b->HiddenOrbit();
  asteroidBelt.reset();
}

// Needs a live planet and an index from 0 to ItemCount() - 1; neither is checked here.
void SolarPlanetAsteroidMenu::Choose(int index) {
  AsteroidBelt* b = planet->asteroidBelts[index];
  asteroidBelt = b;
  b->HighLightOrbit();
  const auto& d = *b->detail;
  if (ControlBar* bar = speedBar.get()) bar->ConfigInitialValue(SpinText::SpeedBarValue(d.selfRotateSpeed), 0, 1000);
  // The bar takes whole numbers, so the fraction is cut toward zero: -12.7 shows as -12.
  if (ControlBar* bar = axis1.get()) bar->ConfigInitialValue(static_cast<std::int32_t>(std::trunc(d.axis.x)), -90, 90);
  if (ControlBar* bar = axis2.get()) bar->ConfigInitialValue(static_cast<std::int32_t>(std::trunc(d.axis.z)), -90, 90);
  UpdateAmountLabel();
  UpdateRevolutionLabel();
  UpdateDirectonButton();
}

void SolarPlanetAsteroidMenu::UpdateAmountLabel() {
  AsteroidBelt* b = asteroidBelt.get();
  if (!b) return;
  if (ValueLabel* l = amountLabel.get()) l->ConfigValue(b->detail->amount);
  // The buy button disappears once the belt holds kMaxAmount rocks: at 90 it shows, at 100 it is
  // hidden.
  if (ButtonGP* buy = addAsteroidAmountButton.get()) buy->node()->SetActive(b->detail->amount < kMaxAmount);
}

void SolarPlanetAsteroidMenu::UpdateRevolutionLabel() {
  if (AsteroidBelt* b = asteroidBelt.get()) SpinText::ShowRevolution(revolutionLabel.get(), b->detail->selfRotateSpeed);
}

void SolarPlanetAsteroidMenu::UpdateDirectonButton() {
  AsteroidBelt* b = asteroidBelt.get();
  if (!b) return;
  // Remembers the direction from the speed's sign, because OnSpeedChange needs it to rebuild a
  // signed speed from the bar.
  direction = SpinText::DirectionOf(b->detail->selfRotateSpeed);
  if (ButtonSimple* d = directionButton.get())
    if (d->label) d->label->SetText(GetString(SpinText::DirectionKey(b->detail->selfRotateSpeed)));
}

void SolarPlanetAsteroidMenu::OnClickAddNewAsteroidBeltButton() {
  ButtonAP* buy = addNewAsteroidBeltButton.get();
  PlanetSystem* p = planet.get();
  if (!buy || !p || !Creator::share) return;
  if (!buy->IsEnoughAP()) return;
  // The belt is created before any AP is taken, so a failed creation costs nothing.
  AsteroidBelt* b = Creator::share->CreateAsteroidBelt(10);
  if (!b) return;
  buy->ConsumeAP();
  p->AddAsteroidBet(b, true);
  p->CalculateAllocateRadius();
  ToEditLayer(b->node());
  // The new belt is taken to be the last in the list: with two belts before, the count is now 3
  // and index 2 is chosen.
  ChooseNew(ItemCount() - 1);
}

void SolarPlanetAsteroidMenu::OnClickAddAsteroidAmountButton() {
  if (SolarAsteroidBeltEdit::BuyRocks(addAsteroidAmountButton.get(), asteroidBelt.get())) UpdateAmountLabel();
}

void SolarPlanetAsteroidMenu::OnSpeedChange() {
  AsteroidBelt* b = asteroidBelt.get();
  // Bar messages are ignored until the menu is initialised and a belt is chosen.
  if (!isInitial || !b || !speedBar) return;
  b->detail->selfRotateSpeed = SpinText::SpeedFromBar(direction, speedBar->currentValue);
  UpdateRevolutionLabel();
}

void SolarPlanetAsteroidMenu::OnClickDirectionButton() {
  AsteroidBelt* b = asteroidBelt.get();
  if (!b) return;
  // Only the sign flips, so 2 becomes -2 and the bar can stay as it is. The update below then
  // refreshes direction, so the next bar move keeps the new way of turning.
  b->detail->selfRotateSpeed = -b->detail->selfRotateSpeed;
  UpdateDirectonButton();
}

void SolarPlanetAsteroidMenu::OnAxis1Change() {
  AsteroidBelt* b = asteroidBelt.get();
  if (!isInitial || !b || !axis1) return;
  b->detail->axis.x = static_cast<float>(axis1->currentValue);
  // Changing the record alone doesn't turn the belt; ApplyTilt carries the new axis over to it.
  SolarAsteroidBeltEdit::ApplyTilt(b);
}

void SolarPlanetAsteroidMenu::OnAxis2Change() {
  AsteroidBelt* b = asteroidBelt.get();
  if (!isInitial || !b || !axis2) return;
  // The second bar drives z, and neither bar touches y.
  b->detail->axis.z = static_cast<float>(axis2->currentValue);
  SolarAsteroidBeltEdit::ApplyTilt(b);
}
