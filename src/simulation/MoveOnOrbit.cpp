/*
 * Carries a point along an orbit by turning a wanted path length into a change of angle.
 * StartMoveOn places the point, derives the per-second rates and allows movement; Update then
 * calls Step with the frame's time. Step does not refresh the rates, so CalculateParameter must
 * run again after the orbit's parameters change.
 */
#include "simulation/MoveOnOrbit.h"

#include <limits>

#include <glm/geometric.hpp>

#include "engine/Time.h"
#include "engine/os/Os.h"
#include "model/DegreeAngle.h"
#include "simulation/OrbitControl.h"

namespace {
// The smallest positive float, so the comparisons amount to tests against zero.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
}

void MoveOnOrbit::ConfigPosition(float angle) {
  // A negative angle, which is the default, asks for a random start.
  if (angle < 0) angle = static_cast<float>(engine::Os::Get().random().Range(0, 360));
  if (angle > 360) angle -= 360;
  currentAngle = angle;
  currentPosition = orbit->ConfigPlanetPosition(angle);
}

bool MoveOnOrbit::hasMovement() const {
  return orbit && orbit->parameter && orbit->parameter->simpleRevolution > kEpsilon;
}

void MoveOnOrbit::CalculateParameter() {
  if (!orbit || !orbit->parameter) return;
  const auto& p = *orbit->parameter;
  if (p.simpleRevolution < kEpsilon) {
    basicStepLength = 0;
    basicStepAngle = 0;
    return;
  }
  basicDistance = glm::distance(orbit->GetOrbitCenter(), orbit->GetPlanetPosition(0));
  basicStepLength = static_cast<float>(p.speed) / 1000.0f;
  basicStepAngle = 360.0f / p.simpleRevolution;
}

void MoveOnOrbit::StartMoveOn(float angle) {
  ConfigPosition(angle);
  CalculateParameter();
  allowMove = true;
}

void MoveOnOrbit::Step(float dt) {
  if (!allowMove || !hasMovement() || !(dt > kEpsilon)) return;
  const auto& p = *orbit->parameter;
  if (p.isComplexSpeed()) {
    centerDistance = glm::distance(orbit->GetOrbitCenter(), currentPosition);
    // At the centre itself the factor would be infinite; such an orbit cannot exist (the
    // periapsis lies beyond the central ring), so keep the step finite.
    const float ratio = centerDistance > 1e-6f ? basicDistance * 3.0f / centerDistance : 3.0f;
    // The speed factor is 1 at the distance of angle 0, 1.6 at half of it and 0.7 at twice it.
    deltaLength = basicStepLength * dt * 0.2f * (ratio + 2.0f);
  } else {
    deltaLength = basicStepLength * dt;
  }
  // Only +1 and -1 are stored by the game; anything else counts as clockwise.
  const float dir = static_cast<int>(p.direction) == -1 ? -1.0f : 1.0f;
  deltaAngle = basicStepAngle * (-dir) * dt;
  tmpAngle = currentAngle + deltaAngle;
  tmpPosition = orbit->GetPlanetPosition(tmpAngle);
  tmpDistance = glm::distance(currentPosition, tmpPosition);
  // The trial angle is scaled by wanted over measured length: if 2 degrees cover 0.5 and 0.25 is
  // wanted, 1 degree is used.
  if (tmpDistance > kEpsilon) deltaAngle = deltaAngle * deltaLength / tmpDistance;
  currentAngle = DegreeAngle::normalize(currentAngle + deltaAngle);
  currentPosition = orbit->ConfigPlanetPosition(currentAngle);
}

void MoveOnOrbit::Update() { Step(engine::Time::deltaTime); }
