#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "model/Records.h"
#include "simulation/Prefab.h"

namespace engine {
class Node;
namespace gfx {
class Texture;
}
}  // namespace engine

class SolarSystem;
class OrbitControl;
class PlanetSystem;
class SubPlanetSystem;
class RingControl;
class AsteroidBelt;
class AsteroidBody;

// The factory of every live body, orbit, belt, asteroid and solar-system shell, made from a
// record (a random one when none is given). One per screen, reached through `share`.
class Creator : public engine::Component {
 public:
  static inline Creator* share = nullptr;
  static inline std::array<const char*, 7> NameOfPalent = {
      "Initial Planet", "Star", "Gas Planet", "Rock Planet", "Neutron Star", "Black Hole", "Satellite"};

  engine::Node* planetZone = nullptr;
  engine::Node* solarZone = nullptr;
  engine::Node* asteroidZone = nullptr;
  engine::Node* camRotationCenter = nullptr;

  Prefab solarSystemModel;
  Prefab sunModel, gasModel, rockModel, neutronModel, blackHoleModel, initialPlanetModel;
  Prefab subPlanetModel, ringModel, orbitModel, asteroidModel;
  Prefab solarAsteroidBelt, planetAsteroidBelt;
  std::vector<std::shared_ptr<engine::gfx::Texture>> gasPlanetTexture, rockPlanetTexture, rockAlphaMaskTexture;

  glm::vec3 location{0.0f};
  float speed = 0;
  glm::vec3 direction{0.0f};
  bool isNoDirection = true;

  // Fills the templates and texture sets with the game's own (the screen layout may replace any).
  void UseDefaultTemplates();

  void Awake() override;
  void OnDestroy() override;

  static std::string GetPlanetName(int type);
  static std::string GetString(const std::string& text);

  SolarSystem* CreateEmptySolarSystem();
  // A whole body with its satellites, rings and belts; nullptr for a type outside 0..5 or a record
  // whose class does not match its type (logged; only a damaged file holds such a record).
  PlanetSystem* CreatePlanet(const std::shared_ptr<GameDefine::PlanetDetail>& detail);
  PlanetSystem* CreateSun(std::shared_ptr<GameDefine::SunDetail> detail = nullptr);
  PlanetSystem* CreateGasPlanet(std::shared_ptr<GameDefine::GasPlanetDetail> detail = nullptr);
  PlanetSystem* CreateRockPlanet(std::shared_ptr<GameDefine::RockPlanetDetail> detail = nullptr);
  PlanetSystem* CreateNeutronPlanet(std::shared_ptr<GameDefine::NeutronDetail> detail = nullptr);
  PlanetSystem* CreateBlackHole(std::shared_ptr<GameDefine::BlackHoleDetail> detail = nullptr);
  PlanetSystem* CreateInitialPlanet(std::shared_ptr<GameDefine::InitialPlanetDetail> detail = nullptr);
  SubPlanetSystem* CreateSubPlanet(std::shared_ptr<GameDefine::SubPlanetDetail> detail = nullptr);
  RingControl* CreateRing(std::shared_ptr<GameDefine::RingDetail> detail = nullptr);
  AsteroidBelt* CreateAsteroidBelt(std::shared_ptr<GameDefine::AsteroidBeltDetail> detail);
  AsteroidBelt* CreateAsteroidBelt(int amount);
  AsteroidBelt* CreateSolarAsteroidBelt(int amount, float radius);
  OrbitControl* CreateOrbit(std::shared_ptr<GameDefine::OrbitParamenter> detail = nullptr);
  AsteroidBody* CreateAsteroid();

  void ConfigAsteroidZoneDetail(const glm::vec3& location, float speed, const glm::vec3& direction);
  void ConfigAsteroidZoneDetail(const glm::vec3& location, float speed);
  void CreateAsteroidZoneItem(int numberOfAsteroid, std::uint64_t totalMass, float areaSize, bool isGrowingZone = false);
  void CreateAsteroidExplosion(const glm::vec3& location, float speed, std::uint64_t planetMass);
  // The count and total mass an explosion of a body of this mass scatters.
  static std::pair<int, std::uint64_t> ExplosionAmount(std::uint64_t planetMass);

  static glm::vec3 RandomDirection();
  glm::vec3 RandomizedDirection() const;
  glm::vec3 RamdomGrowingAreaPosition(float areaSize) const;
  glm::vec3 RamdomAreaPosition(float areaSize) const;

 private:
  engine::Node* Spawn(const Prefab& prefab, engine::Node* parent);
};
