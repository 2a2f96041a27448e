#pragma once
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "model/NeutronDetail.h"

namespace engine::physics {
class Collider;
}
class PlanetSystem;
class NeutronStarControl;

// The neutron star's beams burn bodies of other systems and asteroids that cross them.
class NeutronStarSystem : public engine::Component {
 public:
  static constexpr std::uint64_t kMaxBeamPower = 10000;

  PlanetSystem* myPlanet = nullptr;         // set in the template
  NeutronStarControl* control = nullptr;    // set in the template
  std::shared_ptr<GameDefine::NeutronDetail> detail;  // set by the body factory
  bool isBeamHitEnable = false;
  std::uint64_t beamPower = 0;

  // Wires the beam's handlers; the template calls it once control is set.
  void Bind();
  void Awake() override;
  void Start() override;  // fixes beamPower from mass and spin

  static std::uint64_t BeamPower(std::uint64_t mass, float selfRotateSpeed);
  void OnBeamHit(engine::physics::Collider* volume);
  void OnBeamStay(engine::physics::Collider* volume);
  void FindHitedObject(engine::physics::Collider* volume);
  void ExplosionEffect(const glm::vec3& position, int index);
  void PlanetBeamHitEnable(bool state) { isBeamHitEnable = state; }

 private:
  void FixBeamPower();
  bool powerFixed_ = false;
};
