#include "engine/physics/BoxCollider.h"

#include <glm/geometric.hpp>

#include "engine/Node.h"

namespace engine::physics {

void BoxCollider::SetSize(const glm::vec3& s) { size_ = glm::max(s, glm::vec3(0)); }

WorldBox BoxCollider::WorldShape() const {
  const glm::mat4& m = node()->LocalToWorld();
  WorldBox b;
  b.centre = glm::vec3(m * glm::vec4(center(), 1.0f));
  static const glm::vec3 unit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 column(m[i]);
    const float length = glm::length(column);
    // A zero scale flattens the box along that axis; keep a valid axis for the tests.
    b.axis[i] = length > 1e-12f ? column / length : unit[i];
    b.half[i] = size_[i] * 0.5f * length;
  }
  return b;
}

}  // namespace engine::physics
