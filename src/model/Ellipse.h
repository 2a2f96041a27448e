#pragma once
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include <cmath>

namespace GameDefine {
struct OrbitParamenter;
}

// An orbit ellipse in the local x-z plane; positions are reported relative to its focus.
class Ellipse {
 public:
  float x = 0;
  float z = 0;
  glm::vec3 offset{0.0f};
  float currentAngle = 0;

  void ConfigEllipse(float x_, float z_);
  void ConfigEllipse(const GameDefine::OrbitParamenter& paramenter);
  void ConfigEllipse(const glm::vec3& ellipse);

  // The point at parameter angle (degrees) relative to the focus; angle 0 is the periapsis.
  glm::vec3 Point(float angle);
  // The same point relative to the ellipse's centre.
  glm::vec3 GetVirtualPoint(float angle);
  // As GetVirtualPoint, leaving currentAngle alone (inline: loops step it many thousand times).
  glm::vec3 VirtualPointAt(float angle) const {
    const float rad = glm::radians(angle);
    return {x * std::cos(rad), 0.0f, z * std::sin(rad)};
  }
  // Perimeter by summed chords over count samples (3600 when count is 0), to three decimals.
  float Length(int count = 0);
};
