#pragma once
#include <glm/vec3.hpp>

namespace engine::physics {

// An axis-aligned box in world space.
struct Aabb {
  glm::vec3 min{0}, max{0};
};

}  // namespace engine::physics
