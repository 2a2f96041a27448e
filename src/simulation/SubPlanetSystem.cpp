/*
 * Places a satellite on a circular orbit, turns it every frame and draws the orbit's line. This
 * node carries the orbit's tilt, `axis` the revolution and the image's parent the distance from
 * the centre. ReconfigBaseRadius derives the distances from the record, so it must run before
 * DrawOrbit, which reads them.
 */
#include "simulation/SubPlanetSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/gfx/LineRenderer.h"
#include "model/DegreeAngle.h"
#include "simulation/PlanetRotation.h"

namespace {
// The integer part of 2r², limited to 30..360; clamped as a float first, since a damaged record
// may hold a radius (even NaN) that no int can take.
int LinePointCount(float r) {
  // A radius of 10 gives 200 points; 3 gives 18, raised to 30; 20 gives 800, cut to 360.
  const float x = std::trunc(r * r * 2.0f);
  // NaN fails every comparison, so the negated test sends it to 30 as well.
  if (!(x >= 30.0f)) return 30;
  return x > 360.0f ? 360 : static_cast<int>(x);
}
}  // namespace

engine::Node* SubPlanetSystem::bodyNode() const { return image ? image->parent() : nullptr; }

void SubPlanetSystem::ConfigPlanet(float base, float /*angle*/) {
  ReconfigBaseRadius(base);
  node()->SetLocalEulerAngles(DegreeAngle::limited(detail->orbitAxis.angle()));
}

void SubPlanetSystem::ReconfigBaseRadius(float base) {
  baseRadius = base;
  // orbitRadius is the gap between the two surfaces. With a base of 2, a radius of 0.5 and a gap
  // of 1, the centre lies at 3.5 and the space taken reaches 4.
  realOrbitRadius = detail->radius + baseRadius + detail->orbitRadius;
  allocatedRadius = realOrbitRadius + detail->radius;
  if (engine::Node* b = bodyNode()) b->SetLocalPosition(DegreeAngle::limited({0.0f, 0.0f, realOrbitRadius}));
}

void SubPlanetSystem::ConfigPlanetSelfRotation() {
  if (rotation) rotation->rotateSpeed = detail->selfRotateSpeed;
}

void SubPlanetSystem::OnSubPlantSizeChange() {
  // The base stays, but the satellite's own radius shifts its centre, so distances are renewed
  // before the line is drawn.
  ReconfigBaseRadius(baseRadius);
  engine::Send(node(), "ChangePlanetRadius", detail->radius);
  DrawOrbit();
}

void SubPlanetSystem::OnSubPlanetOrbitAxisChange() {
  node()->SetLocalEulerAngles(DegreeAngle::limited(detail->orbitAxis.angle()));
}

void SubPlanetSystem::ShowSubPlanetOrbit() {
  if (!orbitLine) return;
  orbitLine->SetEnabled(true);
  DrawOrbit();
}

void SubPlanetSystem::HiddenSubPlanetOrbit() {
  if (!orbitLine) return;
  orbitLine->SetPositionCount(0);
  orbitLine->SetEnabled(false);
}

void SubPlanetSystem::DrawOrbit() {
  if (!orbitLine) return;
  const float r = realOrbitRadius;
  const int m = LinePointCount(r);
  std::vector<glm::vec3> points;
  points.reserve(m);
  float theta = 0;
  for (int k = 0; k < m; ++k, theta += 360.0f / static_cast<float>(m)) {
    const float a = glm::radians(theta);
    // The circle starts on +z, where the body node is placed. The first point is not repeated at
    // the end, since `loop` closes the line.
    points.push_back({std::sin(a) * r, 0.0f, std::cos(a) * r});
  }
  orbitLine->useWorldSpace = false;
  orbitLine->loop = true;
  orbitLine->SetPositions(std::move(points));
}

void SubPlanetSystem::Revolve(float dt) {
  // Written this way, the test stops a NaN step as well as zero and negative ones.
  if (!axis || !detail || !(dt > 0)) return;
  // orbitRotateSpeed counts turns per second: 0.25 over a step of 0.02 s turns 1.8 degrees.
  axis->Rotate({0, 1, 0}, dt * detail->orbitRotateSpeed * 360.0f, engine::Space::Self);
}

void SubPlanetSystem::Update() { Revolve(engine::Time::deltaTime); }
