#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "model/PlanetDetail.h"
#include "model/PlanetType.h"

class SubPlanetSystem;
class RingControl;
class AsteroidBelt;
class SolarSystem;
class PlanetBody;
class GravityField;

// The one handle of a live body of any kind: its record, attachments (satellites, rings, belts),
// allocated radius, hit points, collision switch and destruction. Sits on the body's root node
// beside the kind's appearance controller; child "Body" holds the body volume, child
// "GravityField" the gravity volume (either may be missing).
class PlanetSystem : public engine::Component {
 public:
  std::vector<SubPlanetSystem*> subPlanets;
  std::vector<RingControl*> rings;
  std::vector<AsteroidBelt*> asteroidBelts;
  std::vector<std::shared_ptr<GameDefine::PlanetDetail>> planetDetail;  // at most one
  engine::Handle<engine::Node> sunPosition;
  engine::Handle<SolarSystem> mySolar;
  PlanetBody* body = nullptr;
  GravityField* field = nullptr;
  float smallFieldDamage = 0;

  // The satellite and belt offsets by kind.
  static float SatelliteOffset(GameDefine::PlanetType type);
  static float BeltOffset(GameDefine::PlanetType type);

  void Awake() override;  // finds "Body" and "GravityField", registers the message handlers

  void ConfigDetail(std::shared_ptr<GameDefine::PlanetDetail> d);
  void ClearDetail() { planetDetail.clear(); }
  const std::shared_ptr<GameDefine::PlanetDetail>& detail() const { return planetDetail.front(); }
  bool hasDetail() const { return !planetDetail.empty(); }
  template <class T>
  std::shared_ptr<T> detailAs() const {
    return planetDetail.empty() ? nullptr : std::dynamic_pointer_cast<T>(planetDetail.front());
  }
  GameDefine::PlanetType type() const { return detail()->type; }

  void FinishConfigure();
  void ConfigSunPosition(engine::Node* position);
  void ConfigMySolar(SolarSystem* solar);
  bool isSameSolar(const PlanetSystem* other) const;
  bool isSameSolar(const SolarSystem* other) const;
  bool isAlive() const;
  bool isDestroy() const { return !isAlive(); }
  bool isCollisionEnable() const;
  float PlanetRadius() const { return detail()->radius; }
  float PlanetAllocatedRadius = 0;
  void CalculateAllocateRadius();
  void ConfigPlanetSelfRotation();
  void PlanetSelfRotationPause(bool state);
  void ReConfigRotationAxis();

  void AddSubPlanet(SubPlanetSystem* sub, bool isAdd = true, bool isSetSunPosition = false);
  void AddRing(RingControl* ring, bool isAdd = true, bool isSetSunPosition = false);
  void AddAsteroidBet(AsteroidBelt* belt, bool isAdd = true);
  void OnPlanetRadiusChanged();
  void ReConfigPlanetSize();
  PlanetSystem* ConeImage();

  void PlanetCollisionEnable(bool state);
  void OnPlanetHitPlanet(PlanetSystem* other);
  void DamageByOthers(std::uint64_t damage);
  void AddHP(std::uint64_t amount);
  void SmallFieldDamage(float scale);
  void ExplosionEffect();
  void DamageByBlackHole();
};
