/*
 * Lets the player pick one orbit of the current solar system by sliding a bar, with the line
 * colour following the choice. Show must run first: it takes the system, ranges the bar and raises
 * isInitial, without which bar changes are ignored. Entering or cancelling puts the line back
 * before the solar menu is told.
 */
#include "editor/SolarSelectOrbitMenu.h"

#include "editor/SolarSystemMenu.h"
#include "engine/World.h"
#include "model/SolarManager.h"
#include "simulation/OrbitControl.h"
#include "simulation/SolarSystem.h"

namespace {
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kRed{1, 0, 0, 1};
}  // namespace

void SolarSelectOrbitMenu::Awake() {
  OnMessage("OnOrbitBarChange", &SolarSelectOrbitMenu::OnOrbitBarChange);
  OnMessage("OnClickEnterOrbit", &SolarSelectOrbitMenu::OnClickEnterOrbit);
  OnMessage("OnClickCancel", &SolarSelectOrbitMenu::OnClickCancel);
}

int SolarSelectOrbitMenu::NumberOfOrbit() const {
  const SolarSystem* s = solar.get();
  return s ? static_cast<int>(s->orbits.size()) : 0;
}

void SolarSelectOrbitMenu::Show(bool showOrbitLine) {
  isShowOrbitLine = showOrbitLine;
  solar = SolarManager::share ? SolarManager::share->currentSolar : nullptr;
  const int count = NumberOfOrbit();
  if (currentOrbit < 0 || currentOrbit >= count) currentOrbit = 0;
  if (ControlBar* bar = orbitSelectBar.get()) bar->ConfigInitialValue(currentOrbit, 0, count > 0 ? count - 1 : 0);
  if (count > 0)
    if (ValueLabel* l = orbitPlanetCount.get()) l->ConfigValue(solar->orbits[currentOrbit]->NumberOfPlanet());
  node()->SetActive(true);
  isInitial = true;
  OnOrbitBarChange();
}

void SolarSelectOrbitMenu::Hidden() {
  isInitial = false;
  // The setting goes to the whole system here, so a line that was shown just because its orbit was
  // chosen falls back in step with the others.
  if (SolarSystem* s = solar.get()) engine::Broadcast(s->node(), "ShowOrbitLine", isShowOrbitLine);
  node()->SetActive(false);
}

void SolarSelectOrbitMenu::ShowOrbitLine(int index, bool isShow, engine::Color color) {
  SolarSystem* s = solar.get();
  // Callers may pass a stale index or have no system; both end here without touching a line.
  if (!s || index < 0 || index >= static_cast<int>(s->orbits.size())) return;
  OrbitControl* orbit = s->orbits[index];
  orbit->ChangeLineColor(color);
  engine::Broadcast(orbit->node(), "ShowOrbitLine", isShow);
}

void SolarSelectOrbitMenu::OnOrbitBarChange() {
  if (!isInitial) return;
  const int count = NumberOfOrbit();
  if (count == 0) return;
  // The old orbit is restored before currentOrbit is overwritten; afterwards its index would be
  // lost and its line would stay red.
  ShowOrbitLine(currentOrbit, isShowOrbitLine, kWhite);
  if (ControlBar* bar = orbitSelectBar.get()) currentOrbit = bar->currentValue;
  if (currentOrbit < 0 || currentOrbit >= count) currentOrbit = 0;
  ShowOrbitLine(currentOrbit, true, kRed);
  if (ValueLabel* l = orbitPlanetCount.get()) l->ConfigValue(solar->orbits[currentOrbit]->NumberOfPlanet());
}

void SolarSelectOrbitMenu::ResetChosenLine() { ShowOrbitLine(currentOrbit, isShowOrbitLine, kWhite); }

void SolarSelectOrbitMenu::OnClickEnterOrbit() {
  if (currentOrbit < 0 || currentOrbit >= NumberOfOrbit()) return;
  // The red line is cleared while currentOrbit still names it, before control passes to the solar
  // menu.
  ResetChosenLine();
  if (SolarSystemMenu* m = menu.get()) m->ConfirmEnterOrbit(currentOrbit);
}

void SolarSelectOrbitMenu::OnClickCancel() {
  ResetChosenLine();
  if (SolarSystemMenu* m = menu.get()) m->CancelSelectOrbit();
}
