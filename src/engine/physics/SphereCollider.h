#pragma once
#include "engine/physics/Collider.h"

namespace engine::physics {

// A sphere trigger volume. Its world radius is `radius` times the largest scale of its node.
class SphereCollider : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f) : Collider(Shape::Sphere), radius_(radius) {}
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r < 0 ? 0 : r; }
  WorldSphere WorldShape() const;

 private:
  float radius_;
};

}  // namespace engine::physics
