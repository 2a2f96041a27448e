#pragma once
#include <glm/vec3.hpp>

namespace engine::physics {

// A half-line in world space. The direction need not be of unit length; ray casts normalise it
// and measure distances in world units along it.
struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine::physics
