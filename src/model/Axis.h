#pragma once
#include <glm/vec3.hpp>

namespace GameDefine {

// Euler angles in degrees, held by value.
struct Axis {
  float x = 0;
  float y = 0;
  float z = 0;

  void SetAngle(float x_, float y_, float z_) { x = x_; y = y_; z = z_; }
  void SetAngle(const glm::vec3& newAngle) { SetAngle(newAngle.x, newAngle.y, newAngle.z); }
  glm::vec3 angle() const { return {x, y, z}; }
  bool operator==(const Axis&) const = default;
};

}  // namespace GameDefine
