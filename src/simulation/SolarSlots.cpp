/*
 * Turns slot records into live systems and live systems back into records. Loading follows a fixed
 * order: the central ring first, since AddOrbit and AddAsteroidBelt read its radius, then the
 * orbits, the belts and finally FinishConfig. Saving passes through CollectParameter to
 * SolarManager, and both application callbacks reach it through ManualSaveSolar unless auto-save
 * is disabled.
 */
#include "simulation/SolarSlots.h"

#include "model/SolarManager.h"
#include "simulation/AsteroidBelt.h"
#include "simulation/CircleOrbit.h"
#include "simulation/Creator.h"
#include "simulation/OrbitControl.h"
#include "simulation/SolarSystem.h"

SolarSystem* SolarSlots::LoadSolarSystem(const std::shared_ptr<GameDefine::SolarParameter>& parameter) {
  Creator* creator = Creator::share;
  if (!creator) return nullptr;
  SolarSystem* solar = creator->CreateEmptySolarSystem();
  if (!solar || !parameter) return solar;
  solar->mainOrbit->LoadDetail(parameter->mainOrbit);
  {
    // The batch spans the whole orbit loop and goes out of scope at the closing brace, before
    // belts are added and FinishConfig sends its broadcasts.
    OrbitControl::RevolutionBatch revolutions;
    for (const auto& p : parameter->otherOrbits) {
      // An empty record, or an orbit the creator could not make, is skipped and the rest still
      // load.
      if (!p) continue;
      OrbitControl* orbit = creator->CreateOrbit(p);
      if (!orbit) continue;
      solar->AddOrbit(orbit);
      orbit->subOrbit->LoadDetail(p->subOrbit);
      orbit->FinishedAddPlanet();
    }
  }
  for (const auto& record : parameter->asteroids)
    if (record) solar->AddAsteroidBelt(creator->CreateAsteroidBelt(record));
  solar->FinishConfig();
  return solar;
}

std::shared_ptr<GameDefine::SolarParameter> SolarSlots::CollectParameter(const SolarSystem& solar) {
  auto p = std::make_shared<GameDefine::SolarParameter>();
  if (solar.mainOrbit && solar.mainOrbit->detail) p->mainOrbit = solar.mainOrbit->detail;
  for (OrbitControl* o : solar.orbits) {
    o->SettleRevolution();  // a revolution still being stepped is written as it will be
    p->otherOrbits.push_back(o->parameter);
  }
  for (const AsteroidBelt* b : solar.asteroidBelts) p->asteroids.push_back(b->detail);
  return p;
}

bool SolarSlots::SaveSolarSystem(const SolarSystem* solar, int index) {
  if (!solar) return false;
  return SolarManager::SaveSolarParameter(CollectParameter(*solar), index);
}

bool SolarSlots::ManualSaveSolar() {
  SolarManager* manager = SolarManager::share;
  if (!manager || !manager->currentSolar) return false;
  return SaveSolarSystem(manager->currentSolar, -1);
}

void SolarSlots::OnApplicationPause(bool paused) {
  SolarManager* manager = SolarManager::share;
  if (!manager) return;
  // The flag follows both pause and resume, even with auto-save disabled; only the pause itself
  // writes a save.
  manager->isApplactionPause = paused;
  if (paused && !manager->disableAutoSave) ManualSaveSolar();
}

void SolarSlots::OnApplicationQuit() {
  SolarManager* manager = SolarManager::share;
  if (manager && !manager->disableAutoSave) ManualSaveSolar();
}
