#pragma once
#include <functional>

#include "engine/Component.h"

namespace engine::physics {
class Collider;
class SphereCollider;
}  // namespace engine::physics

class PlanetSystem;

// The body volume of a body (child "Body"): contact damage between bodies, asteroid crashes and
// the black hole's capture on entry.
class PlanetBody final : public engine::Component {
 public:
  std::function<void(PlanetSystem*)> onPlanetHitPlanet;
  std::function<void(engine::physics::Collider*)> onHitBlackHole;
  PlanetSystem* planet = nullptr;
  bool isCollisionEnable = false;
  int effectCount = 0;
  engine::physics::SphereCollider* sphere = nullptr;

  void Awake() override;  // takes the node's sphere volume
  void Config(PlanetSystem* p);
  void CollisionEnable(bool state);

  void OnTriggerEnter(engine::physics::Collider* other) override;
  void OnTriggerStay(engine::physics::Collider* other) override;
};
