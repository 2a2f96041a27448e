#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Node.h"

namespace engine::physics {

WorldSphere SphereCollider::WorldShape() const {
  const glm::mat4& m = node()->LocalToWorld();
  // The largest axis length, from one root: the root keeps the order, so it is the same number.
  const glm::vec3 x(m[0]), y(m[1]), z(m[2]);
  const float scale = std::sqrt(std::max({glm::dot(x, x), glm::dot(y, y), glm::dot(z, z)}));
  return {glm::vec3(m * glm::vec4(center(), 1.0f)), radius_ * scale};
}

}  // namespace engine::physics
