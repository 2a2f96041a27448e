/*
 * Checks how bodies move: speed and direction along an orbit, start angles, the drawn orbit lines,
 * the freeze at time scale zero, and a planet's spin and satellites. Most tests build a star with
 * one orbit through MakeOrbit. They then either call Step on the orbit's mover with a chosen time,
 * which needs no frames, or run whole frames, where the global time scale counts. Angles are in
 * degrees, with the periapsis at 0 and the apoapsis at 180.
 */
#include <cmath>

#include <glm/geometric.hpp>

#include "LiveSystemFixture.h"
#include "engine/gfx/LineRenderer.h"
#include "simulation/CircleOrbit.h"
#include "simulation/MoveOnOrbit.h"
#include "simulation/OrbitControl.h"
#include "simulation/PlanetBuilder.h"
#include "simulation/PlanetRotation.h"
#include "simulation/PlanetSystem.h"
#include "simulation/SolarSlots.h"
#include "simulation/SolarSystem.h"
#include "simulation/SubPlanetSystem.h"

namespace {

class OrbitalMotion : public LiveSystemTest {
 protected:
  // A star at the centre and one orbit carrying a gas planet.
  OrbitControl* MakeOrbit(int radius, int distortion, int speed, bool complex, GameDefine::Direction dir) {
    // Built from the inside out: the centre is finished before the orbit is added, and the orbit
    // before the whole system. Each call makes a new system and points solar at it, so a test that
    // calls this twice reaches the first one only through the orbit it got back.
    solar = creator().CreateEmptySolarSystem();
    solar->MainOrbitAddPlanet(creator().CreatePlanet(PlanetBuilder::CreateSunDetail(1.5f, 0)));
    solar->MainOrbitFinishedAddPlanet();
    auto p = std::make_shared<GameDefine::OrbitParamenter>();
    p->subOrbit = std::make_shared<GameDefine::CircleOrbitDetail>();
    p->radius = radius;
    p->distortion = distortion;
    // Speed is a whole number of thousandths of a unit per second, so 2000 means 2 units per
    // second.
    p->speed = speed;
    p->isComplexSpeed(complex);
    p->direction = dir;
    OrbitControl* orbit = solar->AddOrbit(creator().CreateOrbit(p));
    orbit->AddPlanet(creator().CreatePlanet(PlanetBuilder::CreateGasPlanetDetail(0.5f)));
    orbit->FinishedAddPlanet();
    solar->FinishConfig();
    return orbit;
  }
  // Path length travelled in `frames` frames, measured as the sum of chords.
  static float Travel(OrbitControl* o, int frames, float dt) {
    // Chords fall a little short of the arc. At 2 units per second and 60 steps per second each
    // chord is about 0.033 long on an orbit of radius 10, so the shortfall stays far below the
    // tolerance of 0.01.
    float path = 0;
    glm::vec3 prev = o->moving->currentPosition;
    for (int i = 0; i < frames; ++i) {
      o->moving->Step(dt);
      path += glm::distance(prev, o->moving->currentPosition);
      prev = o->moving->currentPosition;
    }
    return path;
  }
  SolarSystem* solar = nullptr;
};

TEST_F(OrbitalMotion, ConstantSpeedCoversTheSamePathAtPeriapsisAndApoapsis) {
  OrbitControl* o = MakeOrbit(10, 60, 2000, false, GameDefine::Direction::ANTI_CLOCK_WISE);
  const float dt = 1.0f / 60;
  o->moving->ConfigPosition(0);
  const float nearPath = Travel(o, 30, dt);
  const float nearAngle = o->moving->currentAngle;
  o->moving->ConfigPosition(180);
  const float farPath = Travel(o, 30, dt);
  const float farAngle = o->moving->currentAngle - 180;
  EXPECT_NEAR(nearPath, 1.0f, 0.01f) << "2000 thousandths per second for half a second";
  EXPECT_NEAR(farPath, 1.0f, 0.01f);
  EXPECT_GT(nearAngle, farAngle) << "the angle moves faster where the ellipse is more curved";
}

TEST_F(OrbitalMotion, VariableSpeedIsFastestAtPeriapsisAndSlowestAtApoapsis) {
  OrbitControl* o = MakeOrbit(10, 60, 2000, true, GameDefine::Direction::ANTI_CLOCK_WISE);
  ASSERT_TRUE(o->parameter->isComplexSpeed());
  const float dt = 1.0f / 60;
  float path[3];
  const float angles[] = {0, 90, 180};
  for (int i = 0; i < 3; ++i) {
    // Travel starts measuring at currentPosition, so the mover has to be placed first; otherwise
    // each run would begin where the last one ended.
    o->moving->ConfigPosition(angles[i]);
    path[i] = Travel(o, 10, dt);
  }
  // 2 units per second for 10 frames of 1/60 s gives a path of about 0.333. The other two paths
  // are only compared in order, each shorter than the one before.
  EXPECT_NEAR(path[0], 2.0f * 10 * dt, 0.01f) << "factor 1 at the periapsis";
  EXPECT_GT(path[0], path[1]);
  EXPECT_GT(path[1], path[2]);
}

TEST_F(OrbitalMotion, DirectionSetsTheSenseOfTravel) {
  OrbitControl* anti = MakeOrbit(5, 0, 1000, false, GameDefine::Direction::ANTI_CLOCK_WISE);
  // At 1 unit per second, 0.1 s on a radius of 5 is about 1.1 degrees. Starting from 10, the angle
  // stays clear of the wrap at 0 in both directions, so a plain comparison is enough.
  anti->moving->ConfigPosition(10);
  anti->moving->Step(0.1f);
  EXPECT_GT(anti->moving->currentAngle, 10);
  OrbitControl* clock = MakeOrbit(5, 0, 1000, false, GameDefine::Direction::CLOCK_WISE);
  clock->moving->ConfigPosition(10);
  clock->moving->Step(0.1f);
  EXPECT_LT(clock->moving->currentAngle, 10);
}

TEST_F(OrbitalMotion, ConfigPositionWrapsAndDrawsRandomWholeAngles) {
  OrbitControl* o = MakeOrbit(5, 20, 1000, false, GameDefine::Direction::ANTI_CLOCK_WISE);
  o->moving->ConfigPosition(400);
  // 400 - 360 = 40. The ring is moved by the call itself, as no Step or frame runs before its
  // position is checked.
  EXPECT_FLOAT_EQ(o->moving->currentAngle, 40);
  EXPECT_LT(glm::distance(o->subOrbit->node()->Position(), o->GetPlanetPosition(40)), 1e-4f);
  for (int i = 0; i < 50; ++i) {
    // Here -1 asks for a random start and is not a position. 360 is out of range because it would
    // be the same point as 0.
    o->moving->ConfigPosition(-1);
    const float a = o->moving->currentAngle;
    EXPECT_GE(a, 0);
    EXPECT_LE(a, 359);
    EXPECT_EQ(a, std::floor(a));
  }
}

TEST_F(OrbitalMotion, OrbitLinesFollowTheEllipse) {
  OrbitControl* o = MakeOrbit(8, 40, 1000, false, GameDefine::Direction::ANTI_CLOCK_WISE);
  engine::Broadcast(solar->node(), "ShowOrbitLine", true);
  ASSERT_TRUE(o->display->node()->activeSelf());
  ASSERT_EQ(o->display->positionCount(), 360);
  const glm::vec3 origin = o->node()->Position();
  // The line has one point per degree, so the index is the angle. Its points are relative to the
  // orbit's node, which is why the origin is added before comparing with a world position.
  for (int i : {0, 90, 180, 359})
    EXPECT_LT(glm::distance(o->display->GetPosition(i) + origin, o->GetPlanetPosition(static_cast<float>(i))), 1e-4f);
  engine::Broadcast(solar->node(), "ShowOrbitLine", false);
  EXPECT_FALSE(o->display->node()->activeSelf());

  // The linking line: ring, centre, then the far end of the ellipse or the centre again.
  o->ShowLinkingLine(true);
  for (bool project : {false, true}) {
    // The flag is set before the Step, and the line is read after it. There are three points in
    // both settings; without the projection the last two coincide.
    o->showProjectLine = project;
    o->moving->Step(0.5f);
    ASSERT_EQ(o->pointerLine->positionCount(), 3);
    EXPECT_EQ(o->pointerLine->GetPosition(0), o->subOrbit->node()->Position());
    EXPECT_EQ(o->pointerLine->GetPosition(1), o->GetOrbitCenter());
    const glm::vec3 end = project ? o->GetPlanetPosition(180) : o->GetOrbitCenter();
    EXPECT_LT(glm::distance(o->pointerLine->GetPosition(2), end), 1e-4f) << project;
  }
}

TEST_F(OrbitalMotion, SpeedZeroNeverMoves) {
  OrbitControl* o = MakeOrbit(6, 0, 0, false, GameDefine::Direction::CLOCK_WISE);
  // Movement is allowed but there is none to make: the standstill comes from the speed, not from
  // the switch.
  EXPECT_TRUE(o->moving->allowMove);
  EXPECT_FALSE(o->moving->hasMovement());
  const glm::vec3 before = o->subOrbit->node()->Position();
  Frames(60);
  EXPECT_EQ(o->subOrbit->node()->Position(), before);
}

TEST_F(OrbitalMotion, TimeScaleZeroFreezesEveryMotion) {
  auto record = LoadFixture("solar-system.bytes");
  SolarSystem* s = SolarSlots::LoadSolarSystem(record);
  Frames(5);
  // Snapshot every world transform of the system.
  std::vector<std::pair<engine::Node*, glm::mat4>> snapshot;
  // Nodes are kept by pointer and their matrices by value, so each node can be compared later with
  // its own earlier state.
  s->node()->ForEachInSubtree([&](engine::Node* n) { snapshot.emplace_back(n, n->LocalToWorld()); });
  std::vector<float> angles;
  for (OrbitControl* o : s->orbits) angles.push_back(o->moving->currentAngle);

  engine::Time::timeScale = 0;
  Frames(120);
  // Compared exactly, without a tolerance, because a frozen scene must not drift at all, not even
  // by rounding.
  for (auto& [n, m] : snapshot) EXPECT_EQ(n->LocalToWorld(), m) << n->name();
  for (std::size_t i = 0; i < s->orbits.size(); ++i) EXPECT_EQ(s->orbits[i]->moving->currentAngle, angles[i]);

  engine::Time::timeScale = 1;
  Frames(30);
  bool moved = false;
  // One changed node is enough, since some parts, such as a still centre, may keep their
  // transform.
  for (auto& [n, m] : snapshot) moved = moved || n->LocalToWorld() != m;
  EXPECT_TRUE(moved) << "motion resumes with the time scale";
}

TEST_F(OrbitalMotion, SpinAndSatelliteRevolution) {
  PlanetSystem* planet = creator().CreateGasPlanet(PlanetBuilder::CreateGasPlanetDetail(1));
  auto subRecord = PlanetBuilder::CreateSubPlanetDetail(0.2f);
  subRecord->orbitRadius = 0.3f;
  subRecord->orbitRotateSpeed = 0.25f;
  subRecord->orbitAxis = {};
  SubPlanetSystem* sub = creator().CreateSubPlanet(subRecord);
  planet->AddSubPlanet(sub, true, false);
  planet->FinishConfigure();
  planet->ConfigPlanetSelfRotation();
  // Planet radius 1 + gap 0.3 + satellite radius 0.2 = 1.5. The satellite's own radius on top
  // gives the 1.7 that the planet must reserve.
  EXPECT_FLOAT_EQ(sub->realOrbitRadius, 1.5f);
  EXPECT_FLOAT_EQ(sub->allocatedRadius, 1.7f);
  EXPECT_FLOAT_EQ(planet->PlanetAllocatedRadius, 1.7f);
  EXPECT_EQ(planet->detail()->subPlanet.size(), 1u);

  engine::Node* satBody = sub->image->parent();
  const glm::vec3 centre = planet->node()->Position();
  const glm::vec3 start = satBody->Position() - centre;
  EXPECT_NEAR(glm::length(start), 1.5f, 1e-4);
  // 0.25 turns per second for one second. The two directions from the planet are then at right
  // angles, so their dot product is 0, while the distance stays 1.5.
  sub->Revolve(1.0f);  // a quarter turn
  const glm::vec3 end = satBody->Position() - centre;
  EXPECT_NEAR(glm::length(end), 1.5f, 1e-4);
  EXPECT_NEAR(glm::dot(start, end), 0, 1e-3);

  auto* rotation = planet->node()->GetComponent<PlanetRotation>();
  ASSERT_TRUE(rotation);
  EXPECT_FLOAT_EQ(rotation->rotateSpeed, planet->detail()->selfRotateSpeed);
  const glm::quat before = rotation->image->LocalRotation();
  Frames(10);
  EXPECT_NE(rotation->image->LocalRotation(), before);
  planet->PlanetSelfRotationPause(true);
  // Read after the pause, so any later change would mean that the spin still runs.
  const glm::quat paused = rotation->image->LocalRotation();
  Frames(10);
  EXPECT_EQ(rotation->image->LocalRotation(), paused);
}

}  // namespace
