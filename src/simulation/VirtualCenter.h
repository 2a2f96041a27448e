#pragma once
#include <glm/vec3.hpp>

#include "engine/Component.h"

namespace engine {
class Node;
}

// Orientation node of an orbit plane, placed at the system centre; refPoint is a point of the
// orbit in that plane.
class VirtualCenter : public engine::Component {
 public:
  engine::Node* refPoint = nullptr;

  void Awake() override;  // makes refPoint when the template did not
  void Rotate(const glm::vec3& rotatePoint);
  VirtualCenter* ConfigRefPoint(const glm::vec3& position);
  glm::vec3 GetRefPosition() const;
  glm::vec3 GetRefUIPosition() const;
};
