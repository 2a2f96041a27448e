#pragma once
#include <cstdint>

#include "engine/Component.h"

namespace engine::physics {
class SphereCollider;
}
class PlanetSystem;

// A body's gravity volume: asteroids that linger inside lose capture time at `power` per second.
class GravityField : public engine::Component {
 public:
  // The collision layer of the field volumes, gravity and damage alike: what bodies and beams do
  // on contact concerns no field, so they turn these volumes away without a call.
  static constexpr const char* kCollisionLayer = "Field";
  float power = 0;
  engine::physics::SphereCollider* sphere = nullptr;  // set in the template
  PlanetSystem* planet = nullptr;
  // Which asteroid pull last listed it: an asteroid lists each field it feels once a frame
  // without searching its list for every field.
  std::uint64_t listedBy = 0;

  // Power and radius by the body's kind.
  void Config(PlanetSystem* p);
  void FieldEnable(bool state);
  void ManualConfigField(float newPower, float radius);
};
