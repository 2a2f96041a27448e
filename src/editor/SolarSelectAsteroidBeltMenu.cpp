/*
 * Keeps a belt picker in step with the current solar system. Show takes the system, sets the bar's
 * range and then raises isInitial; from there a bar change moves the highlight from the old belt
 * to the new one, and the enter button hands the index to the solar menu. Hidden lowers isInitial
 * and drops the highlight.
 */
#include "editor/SolarSelectAsteroidBeltMenu.h"

#include "editor/SolarSystemMenu.h"
#include "engine/World.h"
#include "model/SolarManager.h"
#include "simulation/AsteroidBelt.h"
#include "simulation/SolarSystem.h"

void SolarSelectAsteroidBeltMenu::Awake() {
  OnMessage("OnAsteroidSelectBarChange", &SolarSelectAsteroidBeltMenu::OnAsteroidSelectBarChange);
  OnMessage("OnClickEnterAsteroidBelt", &SolarSelectAsteroidBeltMenu::OnClickEnterAsteroidBelt);
}

int SolarSelectAsteroidBeltMenu::NumberOfBelt() const {
  const SolarSystem* s = solar.get();
  return s ? static_cast<int>(s->asteroidBelts.size()) : 0;
}

void SolarSelectAsteroidBeltMenu::Show() {
  solar = SolarManager::share ? SolarManager::share->currentSolar : nullptr;
  const int count = NumberOfBelt();
  // The index survives from the last showing, and this system may have fewer belts: a kept 4 with
  // 3 belts becomes 0.
  if (currentIndex < 0 || currentIndex >= count) currentIndex = 0;
  if (ControlBar* bar = asteroidBeltSelectBar.get())
    bar->ConfigInitialValue(currentIndex, 0, count > 0 ? count - 1 : 0);
  node()->SetActive(true);
  isInitial = true;
  OnAsteroidSelectBarChange();
}

void SolarSelectAsteroidBeltMenu::Hidden() {
  isInitial = false;
  if (AsteroidBelt* b = belt.get()) b->HiddenOrbit();
  belt.reset();
  node()->SetActive(false);
}

void SolarSelectAsteroidBeltMenu::OnAsteroidSelectBarChange() {
  if (!isInitial) return;
  if (AsteroidBelt* b = belt.get()) b->HiddenOrbit();
  belt.reset();
  if (ControlBar* bar = asteroidBeltSelectBar.get()) currentIndex = bar->currentValue;
  const int count = NumberOfBelt();
  // Passing this test also proves that solar is set, since NumberOfBelt gives 0 without one.
  if (currentIndex < 0 || currentIndex >= count) return;
  AsteroidBelt* chosen = solar->asteroidBelts[currentIndex];
  belt = chosen;
  if (ValueLabel* l = amount.get()) l->ConfigValue(chosen->detail ? chosen->detail->amount : 0);
  chosen->HighLightOrbit();
}

void SolarSelectAsteroidBeltMenu::OnClickEnterAsteroidBelt() {
  if (currentIndex < 0 || currentIndex >= NumberOfBelt()) return;
  if (SolarSystemMenu* m = menu.get()) m->ConfirmEnterAsteroidBelt(currentIndex);
}
