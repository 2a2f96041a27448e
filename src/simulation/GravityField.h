#pragma once
#include "engine/Component.h"

namespace engine::physics {
class SphereCollider;
}
class PlanetSystem;

// A body's gravity volume: asteroids that linger inside lose capture time at `power` per second.
class GravityField : public engine::Component {
 public:
  float power = 0;
  engine::physics::SphereCollider* sphere = nullptr;  // set in the template
  PlanetSystem* planet = nullptr;

  // Power and radius by the body's kind.
  void Config(PlanetSystem* p);
  void FieldEnable(bool state);
  void ManualConfigField(float newPower, float radius);
};
