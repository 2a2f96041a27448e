/*
 * Runs one orbit ring: its bodies, the spacing between them, the slow turn and the drawn circle.
 * Each body hangs under this node and has an empty marker under the image node. Turn rotates the
 * image and copies the markers' world positions to the bodies, so the bodies travel round without
 * taking on the image's rotation. After the set of bodies changes, CalculateRadius must run before
 * RepositionPlanet, which places them at the stored radius.
 */
#include "simulation/CircleOrbit.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/os/Log.h"
#include "model/DegreeAngle.h"
#include "simulation/CameraLink.h"
#include "simulation/Creator.h"
#include "simulation/PlanetSystem.h"

namespace {
// The integer part of 2r², limited to 30..360; clamped as a float first, since a damaged record
// may hold a radius (even NaN) that no int can take.
int LinePointCount(float r) {
  // Radius 3 gives 18, raised to 30; radius 5 gives 50; radius 20 gives 800, cut to 360.
  const float x = std::trunc(r * r * 2.0f);
  // Written as a negated test so that NaN, which fails every comparison, also ends up at 30.
  if (!(x >= 30.0f)) return 30;
  return x > 360.0f ? 360 : static_cast<int>(x);
}
}  // namespace

namespace {
glm::vec3 RingPoint(float angleDegrees, float r) {
  // Angle 0 lies on +z and 90 on +x, in the flat plane of the ring.
  const float a = glm::radians(angleDegrees);
  return {std::sin(a) * r, 0.0f, std::cos(a) * r};
}
}  // namespace

void CircleOrbit::Bind(engine::Node* imageNode, engine::gfx::LineRenderer* line) {
  image = imageNode;
  orbitLine = line;
  // The width at binding time stays the base for all later scaling, so repeated zoom updates do
  // not add up.
  basicOrbitLineWidth = line ? line->startWidth : 0.0f;
}

void CircleOrbit::Awake() { OnMessage("ShowOrbitLine", &CircleOrbit::ShowOrbitLine); }

void CircleOrbit::AttachBody(PlanetSystem* planet) {
  engine::Node* n = planet->node();
  n->SetParent(node());
  n->SetLocalPosition({0, 0, 0});
  n->SetLocalEulerAngles({0, 0, 0});
  planet->ReConfigRotationAxis();
  planet->ConfigPlanetSelfRotation();
  planet->FinishConfigure();
  planets.push_back(planet);
  engine::Node* marker = (image ? image : node())->AddChild(n->name() + "-P");
  marker->SetLocalPosition({0, 0, 0});
  marker->SetLocalScale(glm::vec3(1.0f));
  pairs[planet] = marker;
}

void CircleOrbit::LoadDetail(std::shared_ptr<GameDefine::CircleOrbitDetail> d) {
  detail = std::move(d);
  if (!detail) detail = std::make_shared<GameDefine::CircleOrbitDetail>();
  // A first guess from the records; CalculateRadius sets it again from the bodies that were really
  // built.
  needRotate = detail->planets.size() > 1;
  planets.clear();
  Creator* creator = Creator::share;
  for (const auto& record : detail->planets) {
    if (!record) continue;
    PlanetSystem* planet = creator ? creator->CreatePlanet(record) : nullptr;
    if (!planet) {
      engine::LogWarning("A body of the ring could not be built; it is left out of the live system");
      continue;
    }
    AttachBody(planet);
  }
  CalculateRadius();
  RepositionPlanet();
}

// Leaves radius and positions as they were; the caller follows up with CalculateRadius and
// RepositionPlanet, as ReplacePlanet does.
PlanetSystem* CircleOrbit::AddPlanet(PlanetSystem* planet) {
  if (!planet) return nullptr;
  if (!detail) detail = std::make_shared<GameDefine::CircleOrbitDetail>();
  AttachBody(planet);
  detail->planets.push_back(planet->detail());
  return planet;
}

bool CircleOrbit::RemovePlanet(PlanetSystem* planet, bool needCalculate) {
  auto it = std::find(planets.begin(), planets.end(), planet);
  if (!planet || it == planets.end()) return false;
  if (auto m = pairs.find(planet); m != pairs.end()) {
    if (m->second) m->second->Destroy();
    pairs.erase(m);
  }
  if (detail && planet->hasDetail()) {
    auto& list = detail->planets;
    auto r = std::find(list.begin(), list.end(), planet->detail());
    if (r != list.end()) list.erase(r);
  }
  planets.erase(it);
  engine::Node* n = planet->node();
  n->SetParent(nullptr);
  n->SetActive(false);
  n->Destroy();
  // ReplacePlanet passes false, so the spacing is worked out once, after the new body is in. The
  // old radius survives the swap, and with it the turning speed of a two-body ring.
  if (needCalculate) {
    CalculateRadius();
    RepositionPlanet();
  }
  return true;
}

bool CircleOrbit::ReplacePlanet(PlanetSystem* fromPlanet, PlanetSystem* toPlanet) {
  if (!toPlanet) return false;
  if (std::find(planets.begin(), planets.end(), fromPlanet) == planets.end()) return false;
  // Read before the removal destroys the old body. The newcomer joins at the end of the list, so
  // it takes the last place on the ring.
  const bool collision = fromPlanet->isCollisionEnable();
  if (!RemovePlanet(fromPlanet, false)) return false;
  AddPlanet(toPlanet);
  CalculateRadius();
  RepositionPlanet();
  toPlanet->PlanetCollisionEnable(collision);
  return true;
}

void CircleOrbit::CalculateRadius() {
  const int n = NumberOfPlanet();
  if (!detail || n == 0) {
    maxPlanetAllocatedRadius = 0;
    if (detail) {
      detail->radius = 0;
      detail->selfRotateSpeed = 0;
    }
    needRotate = false;
    return;
  }
  if (n == 1) {
    detail->radius = 0;
    detail->selfRotateSpeed = 0;
    needRotate = false;
    maxPlanetAllocatedRadius = planets[0]->PlanetAllocatedRadius;
    return;
  }
  float largest = 0;
  float sum = 0;
  for (PlanetSystem* p : planets) {
    largest = std::max(largest, p->PlanetAllocatedRadius);
    sum += p->PlanetAllocatedRadius;
  }
  // Two bodies sit on opposite sides, at a radius that includes half their summed sizes. From
  // three on, neighbours stand 2 * (largest + 1.1) apart: four bodies with a largest size of 1
  // give 2.1 / sin(45°), about 2.97, and a gap of 4.2.
  const float radius = n == 2 ? twinPlanetSpace + 0.25f + sum * 0.5f
                              : (largest + 1.1f) / std::sin(glm::pi<float>() / static_cast<float>(n));
  // A ring that gains its second body starts turning slowly; later changes keep the editor's speed.
  if (detail->radius == 0) detail->selfRotateSpeed = 0.005f;
  // Stored only after the test above, since a radius of 0 marks a ring that had fewer than two
  // bodies.
  detail->radius = radius;
  needRotate = true;
  maxPlanetAllocatedRadius = largest;
}

void CircleOrbit::RepositionPlanet() {
  const int n = NumberOfPlanet();
  if (n == 0) return;
  if (n == 1) {
    planets[0]->node()->SetPosition(node()->Position());
    return;
  }
  // Even steps from angle 0: three bodies stand at 0, 120 and 240 degrees.
  for (int i = 0; i < n; ++i) ConfigPlanet(planets[i], 360.0f / static_cast<float>(n) * static_cast<float>(i));
}

void CircleOrbit::ConfigPlanet(PlanetSystem* p, float angle) {
  const glm::vec3 pos = DegreeAngle::limited(RingPoint(angle, detail ? detail->radius : 0.0f));
  p->node()->SetLocalPosition(pos);
  if (auto m = pairs.find(p); m != pairs.end() && m->second) m->second->SetLocalPosition(pos);
}

void CircleOrbit::ConfigOrbitAngle(const glm::vec3& orbitAngle) {
  // Replaces the image's whole local rotation, including the turn gathered so far; the bodies
  // follow their markers at the next Turn.
  if (image) image->SetLocalEulerAngles(orbitAngle);
}

void CircleOrbit::ShowOrbitLine(bool state) {
  lineShown_ = state;
  if (state) {
    DrawOrbit();
  } else if (orbitLine) {
    orbitLine->SetEnabled(false);
  }
}

// A new radius does not redraw the line by itself, so a visible circle keeps its old size until it
// is drawn again.
void CircleOrbit::ReDrawOrbitLine() {
  if (lineShown_) DrawOrbit();
}

void CircleOrbit::DrawOrbit() {
  if (!orbitLine) return;
  if (NumberOfPlanet() < 2 || !detail) {
    orbitLine->SetEnabled(false);
    return;
  }
  orbitLine->SetEnabled(true);
  UpdateLineSize();
  const float r = detail->radius;
  const int m = LinePointCount(r);
  std::vector<glm::vec3> points;
  points.reserve(m);
  float theta = 0;
  for (int k = 0; k < m; ++k, theta += 360.0f / static_cast<float>(m)) points.push_back(RingPoint(theta, r));
  orbitLine->useWorldSpace = false;
  orbitLine->SetPositions(std::move(points));
}

void CircleOrbit::UpdateLineSize() {
  // A base width of 0.1 at ratio 2 becomes 0.05.
  if (orbitLine) orbitLine->startWidth = basicOrbitLineWidth / CameraLink::CamRatio();
}

void CircleOrbit::Turn(float dt) {
  if (!needRotate || !detail || !image) return;
  // With time frozen the ring does not turn, but bodies still stand on their markers (after a
  // re-spacing or a tilt of the ring they would otherwise wait for time to run again).
  if (dt > 0) image->Rotate({0, 1, 0}, dt * detail->selfRotateSpeed * 360.0f, engine::Space::Self);
  for (PlanetSystem* p : planets)
    if (auto m = pairs.find(p); m != pairs.end() && m->second) p->node()->SetPosition(m->second->Position());
}

void CircleOrbit::Update() { Turn(engine::Time::deltaTime); }
