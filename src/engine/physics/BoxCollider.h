#pragma once
#include "engine/physics/Collider.h"

namespace engine::physics {

// A box trigger volume of full edge lengths `size` in its node's local axes, so the world box is
// turned and scaled with the node. (Under a non-uniformly scaled, turned parent the true shape
// is skewed; the box then keeps the directions and lengths of the node's axes.)
class BoxCollider : public Collider {
 public:
  explicit BoxCollider(const glm::vec3& size = glm::vec3(1)) : Collider(Shape::Box) { SetSize(size); }
  const glm::vec3& size() const { return size_; }
  void SetSize(const glm::vec3& s);
  WorldBox WorldShape() const;

 private:
  glm::vec3 size_{1};
};

}  // namespace engine::physics
