#pragma once
#include <glm/vec3.hpp>

#include "engine/Component.h"

namespace engine {
class Node;
}

// Spin of a body or satellite: image turns about its own up axis; the tilt lives on its parent.
class PlanetRotation : public engine::Component {
 public:
  engine::Node* image = nullptr;
  bool isPause = false;
  float rotateSpeed = 0;  // turns per second; the sign gives the sense

  void Awake() override;  // "ConfigRotationPeroid", "ConfigPlanetAxis"
  void ConfigRotationPeroid(float speed) { rotateSpeed = speed; }
  void ConfigPlanetAxis(glm::vec3 axis);
  void Update() override;
};
