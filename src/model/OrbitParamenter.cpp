#include "model/OrbitParamenter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "model/DegreeAngle.h"
#include "model/Ellipse.h"

namespace GameDefine {

namespace {
constexpr float kFrameStep = 0.033333335f;
// A revolution longer than this many steps is treated as a still orbit (30 steps per second
// over the growth timer's longest time); it also ends the loop on degenerate records from a file.
constexpr long long kMaxSteps = 30LL * 10000000LL;
}  // namespace

float OrbitParamenter::basicRadius() const { return solarCenterRadius + orbitPlanetRadius; }

float OrbitParamenter::longDistance() const { return basicRadius() + static_cast<float>(radius); }

float OrbitParamenter::shortDistance() const {
  const float a = longDistance();
  const float t = std::clamp(static_cast<float>(distortion) / 100.0f, 0.0f, 1.0f);
  const float q = a + (basicRadius() - a) * t;
  return std::sqrt(q * 2.0f * a - q * q);
}

glm::vec3 OrbitParamenter::ellipse() const { return {longDistance(), 0.0f, shortDistance()}; }

void OrbitParamenter::AdjustSpeed() {
  const float limit = std::nearbyint(orbitLength * 1000.0f);
  // A limit beyond the int range (or NaN) cannot lower the speed.
  if (!(limit < static_cast<float>(std::numeric_limits<std::int32_t>::max()))) return;
  speed = std::min(speed, static_cast<std::int32_t>(limit));
}

void OrbitParamenter::CalculateSimpleRevolution() {
  if (speed <= 0) {
    simpleRevolution = 0;
    return;
  }
  simpleRevolution = orbitLength / static_cast<float>(speed) * 1000.0f;
}

void OrbitParamenter::CalculateComplexRevolution(Ellipse& orbit) {
  if (speed <= 0) {
    complexRevolution = 0;
    return;
  }
  // Outer orbits take tens of thousands of steps: the loop asks for points without the angle
  // bookkeeping and leaves the ellipse's current angle as the last point it asked for.
  const Ellipse& e = orbit;
  const glm::vec3 offset = orbit.offset;
  auto point = [&e](float degrees) { return e.VirtualPointAt(degrees); };
  const float d0 = glm::distance(offset, point(0));
  const float step = 360.0f / simpleRevolution * kFrameStep;
  const float k = static_cast<float>(speed) / 1000.0f * kFrameStep * 0.2f;
  glm::vec3 prev = point(0);
  float angle = 0;
  float lastAsked = 0;
  long long steps = 1;
  for (;;) {
    const float r = glm::distance(offset, prev);
    lastAsked = angle + step;
    const glm::vec3 next = point(lastAsked);
    const float travel = k * (3.0f * d0 / r + 2.0f);
    const float advanced = angle + step * travel / glm::distance(prev, next);
    // A degenerate ellipse or speed makes no progress: report a still orbit rather than hang.
    if (!std::isfinite(advanced) || !(advanced > angle) || steps >= kMaxSteps) {
      orbit.currentAngle = DegreeAngle::normalize(lastAsked);
      complexRevolution = 0;
      return;
    }
    angle = advanced;
    if (angle >= 360.0f) break;
    prev = point(angle);
    lastAsked = angle;
    ++steps;
  }
  orbit.currentAngle = DegreeAngle::normalize(lastAsked);
  complexRevolution = static_cast<float>(steps) * kFrameStep;
}

}  // namespace GameDefine
