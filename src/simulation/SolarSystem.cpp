/*
 * Keeps a system's central ring, orbits and belts in step with each other. The ring's radius is
 * the base handed to each orbit and belt, so MainOrbitChangeRadius has to push a new value
 * outward. The queries walk the lists afresh on each call and cache nothing. Settings reach the
 * bodies as broadcasts down the node tree, so a part must be parented under this node before
 * FinishConfig runs.
 */
#include "simulation/SolarSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/World.h"
#include "simulation/CameraLink.h"
#include "simulation/CircleOrbit.h"
#include "simulation/OrbitControl.h"
#include "simulation/PlanetSystem.h"
#include "simulation/AsteroidBelt.h"

float SolarSystem::CenterRadius() const { return mainOrbit ? mainOrbit->OrbitRadius() : 0.0f; }

// The largest radius wins; nothing is summed. A centre of 10 with orbits of 25 and 18 gives 25,
// and without orbits the result is the centre's own radius.
float SolarSystem::Radius() const {
  float r = CenterRadius();
  for (const OrbitControl* o : orbits) r = std::max(r, o->OrbitRadius());
  return r;
}

int SolarSystem::TotalPlanet() const {
  int n = mainOrbit ? mainOrbit->NumberOfPlanet() : 0;
  for (const OrbitControl* o : orbits) n += o->NumberOfPlanet();
  return n;
}

// Works from the orbits' records and leaves the central ring out. Each sum is rounded up: an
// orbitPlanetRadius of 2.3 with a radius of 10 gives 13. With no orbits the result is 0.
float SolarSystem::OrbitParameterRadius() const {
  float r = 0;
  for (const OrbitControl* o : orbits)
    if (o->parameter)
      r = std::max(r, std::ceil(o->parameter->orbitPlanetRadius + static_cast<float>(o->parameter->radius)));
  return r;
}

std::vector<PlanetSystem*> SolarSystem::AllPlanets() const {
  std::vector<PlanetSystem*> out;
  if (mainOrbit) out.insert(out.end(), mainOrbit->planets.begin(), mainOrbit->planets.end());
  for (const OrbitControl* o : orbits)
    if (o->subOrbit) out.insert(out.end(), o->subOrbit->planets.begin(), o->subOrbit->planets.end());
  return out;
}

std::uint64_t SolarSystem::MaxPlanetMass() const {
  std::uint64_t m = 0;
  for (const PlanetSystem* p : AllPlanets()) m = std::max(m, p->detail()->mass);
  return m;
}

// An empty centre counts as standalone, even if the single body sits on an outer orbit. When the
// centre is occupied, its type decides.
bool SolarSystem::IsStandalonePlanet() const {
  if (TotalPlanet() > 1) return false;
  if (!mainOrbit || mainOrbit->planets.empty()) return true;
  using GameDefine::PlanetType;
  const PlanetType t = mainOrbit->planets.front()->type();
  return t == PlanetType::gas || t == PlanetType::rock || t == PlanetType::neutron;
}

PlanetSystem* SolarSystem::MainOrbitAddPlanet(PlanetSystem* planet) { return mainOrbit->AddPlanet(planet); }

void SolarSystem::MainOrbitFinishedAddPlanet() {
  mainOrbit->CalculateRadius();
  mainOrbit->RepositionPlanet();
}

// The central ring must already have its radius, because the value is copied into the orbit's
// record here; later changes arrive through MainOrbitChangeRadius.
OrbitControl* SolarSystem::AddOrbit(OrbitControl* orbit) {
  if (!orbit) return nullptr;
  orbits.push_back(orbit);
  orbit->parameter->solarCenterRadius = mainOrbit->OrbitRadius();
  orbit->node()->SetParent(node());
  orbit->node()->SetLocalEulerAngles({0, 0, 0});
  return orbit;
}

bool SolarSystem::RemoveOrbit(OrbitControl* orbit) {
  auto it = std::find(orbits.begin(), orbits.end(), orbit);
  if (!orbit || it == orbits.end()) return false;
  // Leaving the list comes first, so no later walk over orbits meets the destroyed object.
  // Detaching the node then keeps this system's broadcasts from reaching it, whenever Destroy
  // takes effect.
  orbits.erase(it);
  engine::Node* n = orbit->node();
  n->SetParent(nullptr);
  n->SetActive(false);
  n->Destroy();
  return true;
}

AsteroidBelt* SolarSystem::AddAsteroidBelt(AsteroidBelt* asteroidBelt) {
  if (!asteroidBelt) return nullptr;
  engine::Node* n = asteroidBelt->node();
  n->SetParent(node());
  n->SetLocalPosition({0, 0, 0});
  if (asteroidBelt->beltbody) asteroidBelt->beltbody->SetLocalEulerAngles(asteroidBelt->detail->axis.angle());
  asteroidBelt->basicRadius = mainOrbit->OrbitRadius();
  asteroidBelt->AddAmount(-1);
  asteroidBelts.push_back(asteroidBelt);
  return asteroidBelt;
}

// Bodies are told of their sun, then of their system, and only then to start moving, so StartMove
// must stay last.
void SolarSystem::FinishConfig() {
  ReConfigSunPosition();
  engine::Broadcast(node(), "ConfigMySolar", engine::ObjectArg::Borrow(this));
  engine::Broadcast(node(), "StartMove", 0);
}

void SolarSystem::MainOrbitChangeRadius() {
  mainOrbit->CalculateRadius();
  mainOrbit->RepositionPlanet();
  mainOrbit->ReDrawOrbitLine();
  // Read only after CalculateRadius, since orbits and belts are both laid out from this value.
  const float centre = mainOrbit->OrbitRadius();
  {
    // A larger central ring moves every orbit out: their revolutions are stepped together.
    OrbitControl::RevolutionBatch revolutions;
    for (OrbitControl* o : orbits) {
      o->parameter->solarCenterRadius = centre;
      o->MainOrbitChangeRadius();
    }
  }
  for (AsteroidBelt* b : asteroidBelts) {
    b->basicRadius = centre;
    b->Rebuild();
  }
  FinishConfig();
}

void SolarSystem::ReConfigSunPosition() { engine::Broadcast(node(), "ConfigSunPosition", node()); }

void SolarSystem::ReConfigCamAsSun() { engine::Broadcast(node(), "ConfigSunPosition", CameraLink::SunPosition()); }

// Without a master position nothing is broadcast, and the bodies keep the sun they were last
// given.
void SolarSystem::ReConfigMasterSolarAsSun() {
  if (engine::Node* n = CameraLink::MasterSolarPosition()) engine::Broadcast(node(), "ConfigSunPosition", n);
}

void SolarSystem::SolarCollisionEnable(bool state) { engine::Broadcast(node(), "PlanetCollisionEnable", state); }

void SolarSystem::UpdateLineSize() {
  if (mainOrbit) mainOrbit->UpdateLineSize();
  for (OrbitControl* o : orbits) o->UpdateLineSize();
}

// One living body is enough to hold the centre; an empty ring counts as lost.
bool SolarSystem::CheckLostCenter() const {
  if (!mainOrbit) return true;
  for (const PlanetSystem* p : mainOrbit->planets)
    if (p->isAlive()) return false;
  return true;
}

// Only ever sets isDead, never clears it. A system without bodies is marked dead too.
void SolarSystem::CheckAlive() {
  for (const PlanetSystem* p : AllPlanets())
    if (p->isAlive()) return;
  isDead = true;
}
