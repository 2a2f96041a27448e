#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/Node.h"

namespace engine::physics {

WorldSphere SphereCollider::WorldShape() const {
  const glm::mat4& m = node()->LocalToWorld();
  const float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
  return {glm::vec3(m * glm::vec4(center(), 1.0f)), radius_ * scale};
}

}  // namespace engine::physics
