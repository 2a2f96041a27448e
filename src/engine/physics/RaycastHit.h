#pragma once
#include <glm/vec3.hpp>

namespace engine {
class Node;
}

namespace engine::physics {

class Collider;

// Where a ray met a trigger volume.
struct RaycastHit {
  Collider* collider = nullptr;
  Node* node = nullptr;       // the volume's node
  glm::vec3 point{0};         // world position of the hit
  glm::vec3 normal{0};        // outward surface normal there (the reversed ray inside a volume)
  float distance = 0;         // from the ray's origin; 0 when the ray starts inside the volume
};

}  // namespace engine::physics
