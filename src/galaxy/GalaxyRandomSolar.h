#pragma once
#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "model/Records.h"

class SolarSystem;
class PlanetSystem;
class OrbitControl;

// Generates the solar systems met in the galaxy, scaled to the player's own system: normal
// systems near the player's highest body level, and monster systems whose bodies weigh a fixed
// number of powers of ten more (or less) than the player's largest body. Every build is a
// complete, moving, collidable live system made by Creator::share; the caller owns it.
class GalaxyRandomSolar : public engine::Component {
 public:
  // The player's state as the galaxy controller found it: P (highest body level) and M (largest
  // body mass). The controller fills them once per visit (ConfigPlayerState) before asking for
  // systems; they stay as set, so what the player gains during the visit does not change them.
  int playerLevel = 0;
  std::uint64_t playerMass = 0;

  SolarSystem* solar = nullptr;          // the system under construction (last build)
  PlanetSystem* planet = nullptr;        // the body created last
  OrbitControl* currentOrbit = nullptr;  // the orbit added last
  int currentEnemyLevel = 0;             // L, the level of the system being built

  void ConfigPlayerState(int level, std::uint64_t mass);

  // --- entry points
  SolarSystem* GetSolar();
  SolarSystem* GetMonsterSolar();
  SolarSystem* GetNormalSolar();

  // --- levels and masses
  void GetLevel(int level);
  int GetLowerLevel(int lowerStep) const;
  static int GetRandomLevel(int level);
  std::uint64_t GetMonsterMass(int monsterLevel) const;

  // --- records by level: standard radius and (randomised) mass of the level
  static std::shared_ptr<GameDefine::SunDetail> GetSunDetail(int level);
  static std::shared_ptr<GameDefine::GasPlanetDetail> GetGasPlanetDetail(int level);
  static std::shared_ptr<GameDefine::RockPlanetDetail> GetRockPlanetDetail(int level);
  static std::shared_ptr<GameDefine::NeutronDetail> GetNeutronDetail(int level);
  static std::shared_ptr<GameDefine::BlackHoleDetail> GetBlackHoleDetail(int level);
  // --- records by size: level 0
  static std::shared_ptr<GameDefine::SunDetail> GetSunDetail(float radius, std::uint64_t mass);
  static std::shared_ptr<GameDefine::GasPlanetDetail> GetGasPlanetDetail(float radius, std::uint64_t mass);
  static std::shared_ptr<GameDefine::RockPlanetDetail> GetRockPlanetDetail(float radius, std::uint64_t mass);
  static std::shared_ptr<GameDefine::NeutronDetail> GetNeutronDetail(float radius, std::uint64_t mass);
  static std::shared_ptr<GameDefine::BlackHoleDetail> GetBlackHoleDetail(float radius, std::uint64_t mass);

  // --- normal shapes
  SolarSystem* GetSoloPlanet(int level);
  SolarSystem* GetSoloSolar(int level);
  SolarSystem* GetSoloNeutronStar(int level);
  SolarSystem* GetSoloBlackHole(int level);
  SolarSystem* SimpleSolar(int level);
  SolarSystem* TwinSolar(int level);
  SolarSystem* MultiSolar(int level);
  // --- monster shapes
  SolarSystem* RedGiant(int monsterLevel);
  SolarSystem* BigBlackHole(int monsterLevel);
  SolarSystem* BigNeutronStar(int monsterLevel);
  SolarSystem* SolarRing(int monsterLevel);
  SolarSystem* BlackHoleSolar(int monsterLevel);
  SolarSystem* BigGravitySolar(int monsterLevel);

  // --- construction
  OrbitControl* AddOrbit(int radius, int speed);
  void OrbitFinishedAddPlanet(OrbitControl* orbit, float subOrbitSelfRotateSpeed, float suborbitTwinSpace = 0);
  void MainOrbitFinishedAddPlanet(float selfRotateSpeed, float twinSpace = 0);

  // Uniform draws of the random source: an integer a..b and a real in [a, b], both ends included.
  static int RandomInt(int a, int b);
  static float RandomReal(float a, float b);

 private:
  bool Begin();
  SolarSystem* Finish(bool litByMasterSolar = false);
  PlanetSystem* AddToMain(PlanetSystem* body);
  PlanetSystem* AddToOrbit(PlanetSystem* body);
  // 1..3 orbits of one gas or rock planet each, at radius first + step * i and speed i + 1.
  void AddPlanetOrbits(int level, int firstRadius, int radiusStep, int beltAmount, float spin);
  // A gas or rock body (gas when isGas) of that radius and mass.
  PlanetSystem* CreateTypedBody(bool isGas, float radius, std::uint64_t mass);
};
