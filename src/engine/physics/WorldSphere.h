#pragma once
#include <glm/vec3.hpp>

namespace engine::physics {

// A sphere volume as it stands in the world.
struct WorldSphere {
  glm::vec3 centre{0};
  float radius = 0;
};

}  // namespace engine::physics
