/*
 * Does stateless angle arithmetic in degrees, the vector versions applying the scalar ones to each
 * axis separately.
 */
#include "model/DegreeAngle.h"

#include <cmath>

float DegreeAngle::normalize(float angle) {
  // Truncation goes toward zero, so -30 stays -30 here and is lifted to 330 below; 750 becomes 30.
  const float t = std::trunc(angle / 360.0f);
  float r = angle - t * 360.0f;
  if (r < 0) r += 360.0f;
  // A tiny negative angle rounds up to exactly 360; keep the result inside [0, 360).
  if (r >= 360.0f) r = 0;
  return r;
}

glm::vec3 DegreeAngle::normalize(const glm::vec3& angle) {
  return {normalize(angle.x), normalize(angle.y), normalize(angle.z)};
}

float DegreeAngle::AngleDifferent(float angle1, float angle2) {
  // The remainder keeps its sign: 350 and 10 give -340, which becomes 20 below.
  float d = std::fmod(angle2 - angle1, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return std::fabs(d);
}

glm::vec3 DegreeAngle::RotateDifferent(const glm::vec3& d1, const glm::vec3& d2) {
  return {AngleDifferent(d1.x, d2.x), AngleDifferent(d1.y, d2.y), AngleDifferent(d1.z, d2.z)};
}

// The sign of the shorter turn from angle1 to angle2, for angles within one turn: 350 to 10 gives
// 1.
int DegreeAngle::DirectionOf(float angle1, float angle2) {
  if (angle1 > angle2) return angle1 - angle2 < 180.0f ? -1 : 1;
  if (angle1 < angle2) return angle2 - angle1 < 180.0f ? 1 : -1;
  return 0;
}

glm::vec3 DegreeAngle::limited(const glm::vec3& angle) {
  auto two = [](float v) { return std::nearbyint(v * 100.0f) / 100.0f; };
  return {two(angle.x), two(angle.y), two(angle.z)};
}
