/*
 * Prices the next belt on each enable; with no system it asks 50 GP.
 */
#include "editor/SolarAddAsteroidMenu.h"

#include "simulation/SolarSystem.h"

void SolarAddAsteroidMenu::OnEnable() {
  const SolarSystem* s = solar.get();
  if (ButtonGP* button = addButton.get())
    button->ConfigAmount(Price(s ? static_cast<int>(s->asteroidBelts.size()) : 0));
}
