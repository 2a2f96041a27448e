#pragma once
#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/physics/Ray.h"
#include "engine/physics/Shapes.h"

namespace engine::physics {

class PhysicsWorld;

// A trigger volume on a node: it reports overlaps, it does not push anything. Placed, turned
// and scaled by its node's world transform, with a local offset `center`. Switched on and off
// with SetEnabled; a volume switched off, or on a node that is not active in the hierarchy,
// neither overlaps nor is hit by rays.
//
// Overlaps are found at each fixed physics step of the PhysicsWorld of the node's World and
// delivered to every component of both nodes as OnTriggerEnter / OnTriggerStay /
// OnTriggerExit(other volume).
class Collider : public Component {
 public:
  enum class Shape : std::uint8_t { Sphere, Box };

  Shape shape() const { return shape_; }
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& c) { center_ = c; }

  // True when the volume takes part: enabled and on a node active in the hierarchy.
  bool IsLive() const { return isActiveAndEnabled(); }
  Aabb WorldBounds() const;
  // Current world-space overlap with another volume (both shapes as they are now).
  bool Overlaps(const Collider& other) const;
  // Distance along the normalised ray to this volume, or nothing.
  std::optional<float> Raycast(const Ray& ray, float maxDistance, glm::vec3* normal = nullptr) const;

  // The collision layer (0..31, like the render layers and named through engine::Layers):
  // volumes on two layers that may not meet (PhysicsWorld::SetLayersMeet) never pair.
  int collisionLayer() const { return collisionLayer_; }
  void SetCollisionLayer(int layer);

  // Order of registration with the physics world; ties are broken by it.
  std::uint32_t serial() const { return serial_; }
  // The physics world it is registered with, if any.
  PhysicsWorld* physicsWorld() const { return physics_; }

  void Awake() override;
  void OnDestroy() override;

 protected:
  explicit Collider(Shape shape) : shape_(shape) {}

 private:
  friend class PhysicsWorld;
  Shape shape_;
  glm::vec3 center_{0};
  std::uint32_t serial_ = 0;
  int collisionLayer_ = 0;
  std::size_t slot_ = 0;  // index in the physics world's list
  PhysicsWorld* physics_ = nullptr;  // set while registered
};

}  // namespace engine::physics
