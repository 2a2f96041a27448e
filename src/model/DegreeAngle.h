/*
 * Wraps angles into [0, 360), measures the unsigned gap between two, at most 180, and gives the
 * sign of a turn.
 */
#pragma once
#include <glm/vec3.hpp>

// Pure functions on angles in degrees.
class DegreeAngle {
 public:
  static float normalize(float angle);
  static glm::vec3 normalize(const glm::vec3& angle);
  static float AngleDifferent(float angle1, float angle2);
  static glm::vec3 RotateDifferent(const glm::vec3& d1, const glm::vec3& d2);
  static int DirectionOf(float angle1, float angle2);
  static glm::vec3 limited(const glm::vec3& angle);
};
