#pragma once
#include <array>
#include <functional>

#include "engine/Component.h"
#include "engine/Message.h"

namespace engine {
class Node;
namespace physics {
class Collider;
class BoxCollider;
}  // namespace physics
}  // namespace engine

// The two beams of a neutron star along its beam node's x axis, with one box volume over both.
class NeutronStarBeam : public engine::Component {
 public:
  std::function<void(engine::physics::Collider*)> onBeamHit;
  std::function<void(engine::physics::Collider*)> onBeamStay;
  engine::physics::BoxCollider* hitCollider = nullptr;
  std::array<engine::Node*, 2> beamImage{};  // each with a mesh renderer; the mesh runs along +y
  std::array<engine::Node*, 2> endPoint{};

  void Config(float length, float planetSize, const engine::Color& color);

  void OnTriggerEnter(engine::physics::Collider* other) override;
  void OnTriggerStay(engine::physics::Collider* other) override;
};
