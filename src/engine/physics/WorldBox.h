#pragma once
#include <glm/vec3.hpp>

namespace engine::physics {

// A box volume as it stands in the world: unit axes and half extents along them.
struct WorldBox {
  glm::vec3 centre{0};
  glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  glm::vec3 half{0};
};

}  // namespace engine::physics
