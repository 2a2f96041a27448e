#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"

class CircleOrbit;
class OrbitControl;
class AsteroidBelt;
class PlanetSystem;

// A live solar system: the main ring at the centre, elliptical orbits around it and belts.
class SolarSystem : public engine::Component {
 public:
  CircleOrbit* mainOrbit = nullptr;
  std::vector<OrbitControl*> orbits;
  std::vector<AsteroidBelt*> asteroidBelts;
  bool isDead = false;
  glm::vec3 speed{0.0f};
  float speedScale = 1.0f;

  float CenterRadius() const;
  float Radius() const;
  int TotalPlanet() const;
  float OrbitParameterRadius() const;
  std::uint64_t MaxPlanetMass() const;
  bool IsStandalonePlanet() const;

  PlanetSystem* MainOrbitAddPlanet(PlanetSystem* planet);
  void MainOrbitFinishedAddPlanet();
  OrbitControl* AddOrbit(OrbitControl* orbit);
  bool RemoveOrbit(OrbitControl* orbit);
  AsteroidBelt* AddAsteroidBelt(AsteroidBelt* asteroidBelt);
  void FinishConfig();
  void MainOrbitChangeRadius();
  void ReConfigSunPosition();
  void ReConfigCamAsSun();
  void ReConfigMasterSolarAsSun();
  void SolarCollisionEnable(bool state = true);
  void UpdateLineSize();
  bool CheckLostCenter() const;
  void CheckAlive();

  // Every live body of the system: main ring first, then each orbit's ring, in order.
  std::vector<PlanetSystem*> AllPlanets() const;
};
