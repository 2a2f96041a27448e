/*
 * Exercises how a solar system is put together: bodies spaced on the central ring, orbits and
 * belts fitted around it, and records kept in step with the live objects. Systems are either
 * assembled by hand through the creator or loaded from a saved record by SolarSlots. By hand,
 * bodies are added first and the finishing call then works out the spacing. A change to the
 * centre's size spreads outward through MainOrbitChangeRadius, which the refit test follows to
 * orbits and belts. The last test swaps the light source through static CameraLink hooks.
 */
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "LiveSystemFixture.h"
#include "engine/gfx/LineRenderer.h"
#include "model/Ellipse.h"
#include "simulation/AsteroidBelt.h"
#include "simulation/CameraLink.h"
#include "simulation/CircleOrbit.h"
#include "simulation/MoveOnOrbit.h"
#include "simulation/OrbitControl.h"
#include "simulation/PlanetBuilder.h"
#include "simulation/PlanetSystem.h"
#include "simulation/SolarSlots.h"
#include "simulation/SolarSystem.h"

using GameDefine::PlanetType;

namespace {

// Supplies bodies and an angle measure on top of the live world from LiveSystemTest. The bodies
// come from the fixture's creator, so a test can hand them straight to a ring or an orbit.
class SolarAssembly : public LiveSystemTest {
 protected:
  // Calls FinishConfigure before handing the planet over, which Body leaves out.
  PlanetSystem* Gas(float radius) {
    PlanetSystem* p = creator().CreateGasPlanet(PlanetBuilder::CreateGasPlanetDetail(radius));
    p->FinishConfigure();
    return p;
  }
  // Picks the record by type and lets CreatePlanet build from it. Types without a case of their
  // own fall through to gas, so asking for one of them gives a gas planet.
  PlanetSystem* Body(PlanetType type, float radius) {
    std::shared_ptr<GameDefine::PlanetDetail> d;
    switch (type) {
      case PlanetType::sun: d = PlanetBuilder::CreateSunDetail(radius, 3); break;
      case PlanetType::rock: d = PlanetBuilder::CreateRockPlanetDetail(radius); break;
      case PlanetType::neutron: d = PlanetBuilder::CreateNeutronDetail(radius); break;
      case PlanetType::blackhole: d = PlanetBuilder::CreateBlackHoleDetail(radius); break;
      default: d = PlanetBuilder::CreateGasPlanetDetail(radius); break;
    }
    return creator().CreatePlanet(d);
  }
  // The ring angle of a body (degrees, 0 on the ring's +z axis, growing toward +x).
  static float AngleOf(const PlanetSystem* p) {
    const glm::vec3 l = p->node()->LocalPosition();
    // The arguments are x then z, which puts 0 on +z. The result runs from -180 to 180, so a body
    // at x = -3, z = -1.73 reads as -120 and is folded to 240.
    float a = glm::degrees(std::atan2(l.x, l.z));
    return a < 0 ? a + 360 : a;
  }
};

TEST_F(SolarAssembly, RingSpacingForOneTwoAndThreeBodies) {
  SolarSystem* solar = creator().CreateEmptySolarSystem();
  CircleOrbit& ring = *solar->mainOrbit;
  // Set explicitly because the expected two-body radius below includes this gap.
  ring.twinPlanetSpace = 0.5f;

  // One body: no radius, no turn, at the centre, no ring line.
  solar->MainOrbitAddPlanet(Gas(1));
  solar->MainOrbitFinishedAddPlanet();
  EXPECT_FLOAT_EQ(ring.detail->radius, 0);
  EXPECT_FLOAT_EQ(ring.detail->selfRotateSpeed, 0);
  EXPECT_FALSE(ring.needRotate);
  EXPECT_FLOAT_EQ(ring.maxPlanetAllocatedRadius, 1);
  EXPECT_LT(glm::length(ring.planets[0]->node()->Position() - solar->node()->Position()), 1e-5f);
  // Asking for the line is not enough while the ring has a single body and radius 0.
  ring.ShowOrbitLine(true);
  EXPECT_FALSE(ring.orbitLine->enabled());

  // Two bodies of allocated radii 1 and 3: 0.5 + 0.25 + 2 = 2.75, and the ring starts turning.
  solar->MainOrbitAddPlanet(Gas(3));
  solar->MainOrbitFinishedAddPlanet();
  EXPECT_FLOAT_EQ(ring.detail->radius, 2.75f);
  EXPECT_FLOAT_EQ(ring.detail->selfRotateSpeed, 0.005f);
  EXPECT_TRUE(ring.needRotate);
  EXPECT_FLOAT_EQ(ring.maxPlanetAllocatedRadius, 3);
  // The outer reach is the ring radius plus the largest allocated radius: 2.75 + 3.
  EXPECT_FLOAT_EQ(ring.OrbitRadius(), 5.75f);
  EXPECT_NEAR(AngleOf(ring.planets[0]), 0, 1e-3);
  EXPECT_NEAR(AngleOf(ring.planets[1]), 180, 1e-3);
  ring.ReDrawOrbitLine();
  EXPECT_TRUE(ring.orbitLine->enabled());
  EXPECT_EQ(ring.orbitLine->positionCount(), 30);  // 2.75² · 2 = 15, raised to 30

  // A recomputation keeps the speed the editor set.
  ring.detail->selfRotateSpeed = 0.02f;
  ring.CalculateRadius();
  EXPECT_FLOAT_EQ(ring.detail->selfRotateSpeed, 0.02f);

  // Three bodies, largest allocated radius 1.9: (1.9 + 1.1) / sin 60° at 0, 120 and 240 degrees.
  SolarSystem* trio = creator().CreateEmptySolarSystem();
  for (float r : {1.9f, 0.5f, 1.0f}) trio->MainOrbitAddPlanet(Gas(r));
  trio->MainOrbitFinishedAddPlanet();
  // 3 / 0.8660 = 3.4641, which puts neighbouring centres 2 x 3.4641 x sin 60° = 6 apart.
  EXPECT_NEAR(trio->mainOrbit->detail->radius, 3.4641f, 1e-4);
  const float expected[] = {0, 120, 240};
  for (int i = 0; i < 3; ++i) {
    // At 120 degrees the exact place is x = 3, z = -1.732. Kept as -1.73 it turns the angle by
    // about 0.03 degrees, hence the wide tolerance.
    EXPECT_NEAR(AngleOf(trio->mainOrbit->planets[i]), expected[i], 0.05) << i;  // positions are kept to 2 decimals
    EXPECT_NEAR(glm::length(trio->mainOrbit->planets[i]->node()->LocalPosition()), 3.4641f, 0.01f);
  }
}

TEST_F(SolarAssembly, RingTurnCarriesBodiesAndKeepsTheirSpacing) {
  SolarSystem* solar = creator().CreateEmptySolarSystem();
  for (float r : {1.0f, 1.0f}) solar->MainOrbitAddPlanet(Gas(r));
  solar->MainOrbitFinishedAddPlanet();
  CircleOrbit& ring = *solar->mainOrbit;
  ring.detail->selfRotateSpeed = 0.25f;  // a quarter turn per second
  const glm::vec3 before = ring.planets[0]->node()->Position();
  ring.Turn(1.0f);
  const glm::vec3 after = ring.planets[0]->node()->Position();
  // World positions stand in for arms from the ring's centre, which works because the system
  // stands at the world origin.
  EXPECT_NEAR(glm::dot(before, after), 0, 1e-3) << "a quarter turn is a right angle";
  EXPECT_NEAR(glm::length(after), glm::length(before), 1e-4);
  // Two bodies face each other across the ring, so their distance is its diameter, before and
  // after a turn.
  EXPECT_NEAR(glm::distance(ring.planets[0]->node()->Position(), ring.planets[1]->node()->Position()),
              2 * ring.detail->radius, 1e-3);
}

TEST_F(SolarAssembly, BuildsTheSavedSystemWithOrbitsAroundAFocus) {
  auto record = LoadFixture("solar-system.bytes");
  ASSERT_TRUE(record);
  SolarSystem* solar = SolarSlots::LoadSolarSystem(record);
  ASSERT_TRUE(solar);
  EXPECT_EQ(solar->mainOrbit->NumberOfPlanet(), 2);
  ASSERT_EQ(solar->orbits.size(), record->otherOrbits.size());
  EXPECT_EQ(solar->asteroidBelts.size(), record->asteroids.size());
  for (std::size_t i = 0; i < solar->orbits.size(); ++i) {
    OrbitControl* o = solar->orbits[i];
    // Compares pointers, not contents: a copy with equal values would fail, and edits to it would
    // miss the saved record.
    EXPECT_EQ(o->parameter, record->otherOrbits[i]) << "the live orbit keeps the record itself";
    EXPECT_FLOAT_EQ(o->parameter->solarCenterRadius, solar->mainOrbit->OrbitRadius());
    EXPECT_EQ(o->subOrbit->detail, o->parameter->subOrbit);
    // The centre of the system is a focus: periapsis a - c at angle 0, apoapsis a + c at 180.
    const float a = o->parameter->longDistance();
    const float b = o->parameter->shortDistance();
    // For an almost circular orbit rounding can push a² - b² just below zero, and the max keeps
    // the root defined. With a = 5 and b = 4, c is 3, so the ends lie 2 and 8 from the focus.
    const float c = std::sqrt(std::max(a * a - b * b, 0.0f));
    const glm::vec3 centre = o->GetOrbitCenter();
    EXPECT_LT(glm::length(centre - solar->node()->Position()), 1e-4f);
    // The tolerance grows with the ellipse, a thousandth of its long distance, since float error
    // grows with size.
    EXPECT_NEAR(glm::distance(centre, o->GetPlanetPosition(0)), a - c, 1e-3f * a) << i;
    EXPECT_NEAR(glm::distance(centre, o->GetPlanetPosition(180)), a + c, 1e-3f * a) << i;
    // After the start every ring stands at its periapsis.
    EXPECT_FLOAT_EQ(o->moving->currentAngle, 0) << i;
    EXPECT_TRUE(o->moving->allowMove);
  }
  // Bodies were told their system and their light source.
  for (PlanetSystem* p : solar->AllPlanets()) {
    EXPECT_TRUE(p->isSameSolar(solar));
    EXPECT_EQ(p->sunPosition.get(), solar->node());
  }
  // The gas planet's satellites and belt are there, and the records were not duplicated.
  PlanetSystem* gas = solar->orbits[0]->subOrbit->planets[0];
  ASSERT_EQ(gas->type(), PlanetType::gas);
  EXPECT_EQ(gas->subPlanets.size(), gas->detail()->subPlanet.size());
  EXPECT_EQ(gas->asteroidBelts.size(), gas->detail()->asteroids.size());
  EXPECT_GT(solar->Radius(), solar->CenterRadius());
}

TEST_F(SolarAssembly, AbsentRecordGivesAnEmptyShellWithoutStartingAnything) {
  // A null record is accepted and still yields a usable system, so callers can go on to add to it.
  // The queries below must answer without any body in the centre.
  SolarSystem* solar = SolarSlots::LoadSolarSystem(nullptr);
  ASSERT_TRUE(solar);
  EXPECT_EQ(solar->TotalPlanet(), 0);
  EXPECT_TRUE(solar->orbits.empty());
  EXPECT_TRUE(solar->IsStandalonePlanet());
  EXPECT_TRUE(solar->CheckLostCenter());
  EXPECT_EQ(solar->MaxPlanetMass(), 0u);
  EXPECT_EQ(solar->OrbitParameterRadius(), 0);
}

TEST_F(SolarAssembly, IsStandalonePlanet) {
  struct Case {
    PlanetType centre;
    bool withOrbitPlanet;
    bool expected;
  };
  // Rock, gas and neutron bodies count as standalone when alone; a sun or black hole does not,
  // even without company. A planet on an orbit rules it out whatever the centre is.
  const Case cases[] = {
      {PlanetType::rock, false, true},    {PlanetType::gas, false, true},
      {PlanetType::neutron, false, true}, {PlanetType::sun, false, false},
      {PlanetType::blackhole, false, false}, {PlanetType::sun, true, false},
      {PlanetType::rock, true, false},
  };
  for (const Case& c : cases) {
    SolarSystem* solar = creator().CreateEmptySolarSystem();
    solar->MainOrbitAddPlanet(Body(c.centre, 1));
    solar->MainOrbitFinishedAddPlanet();
    if (c.withOrbitPlanet) {
      OrbitControl* orbit = solar->AddOrbit(creator().CreateOrbit());
      orbit->AddPlanet(Gas(0.5f));
      orbit->FinishedAddPlanet();
    }
    EXPECT_EQ(solar->IsStandalonePlanet(), c.expected)
        << "centre " << static_cast<int>(c.centre) << " orbit planet " << c.withOrbitPlanet;
  }
}

TEST_F(SolarAssembly, MainOrbitChangeRadiusRefitsOrbitsAndBelts) {
  auto record = LoadFixture("solar-system.bytes");
  SolarSystem* solar = SolarSlots::LoadSolarSystem(record);
  ASSERT_FALSE(solar->orbits.empty());
  ASSERT_FALSE(solar->asteroidBelts.empty());
  // Loading leaves the angles at 0, so without this travel the later check for 0 would prove
  // nothing.
  Frames(90);  // let the orbits travel away from their periapsis
  const float oldCentre = solar->mainOrbit->OrbitRadius();

  PlanetSystem* star = solar->mainOrbit->planets[0];
  // The record is edited directly, so the body is told first and the system second; the refit then
  // works from the new size.
  star->detail()->radius *= 3;
  star->OnPlanetRadiusChanged();
  solar->MainOrbitChangeRadius();

  const float centre = solar->mainOrbit->OrbitRadius();
  EXPECT_GT(centre, oldCentre);
  for (OrbitControl* o : solar->orbits) {
    EXPECT_FLOAT_EQ(o->parameter->solarCenterRadius, centre);
    EXPECT_FLOAT_EQ(o->moving->currentAngle, 0);
    // The ring itself must have moved back, not just the stored angle.
    EXPECT_LT(glm::distance(o->subOrbit->node()->Position(), o->GetPlanetPosition(0)), 1e-4f);
    EXPECT_GT(o->parameter->longDistance(), centre) << "orbits still lie beyond the centre";
  }
  for (AsteroidBelt* b : solar->asteroidBelts) {
    EXPECT_FLOAT_EQ(b->basicRadius, centre);
    // Belts that added to their old asteroids would exceed the amount. A negative amount counts as
    // none.
    EXPECT_EQ(b->numberOfAsteroid, std::max(b->detail->amount, 0)) << "rebuilt from scratch";
  }
}

TEST_F(SolarAssembly, RemoveAndReplaceKeepRecordsInStep) {
  SolarSystem* solar = creator().CreateEmptySolarSystem();
  PlanetSystem* a = solar->MainOrbitAddPlanet(Gas(1));
  PlanetSystem* b = solar->MainOrbitAddPlanet(Gas(1.2f));
  PlanetSystem* c = solar->MainOrbitAddPlanet(Gas(1.4f));
  solar->MainOrbitFinishedAddPlanet();
  CircleOrbit& ring = *solar->mainOrbit;
  // Gives the old body a state for its replacement to take over.
  a->PlanetCollisionEnable(true);

  PlanetSystem* neutron = Body(PlanetType::neutron, 0.2f);
  ASSERT_TRUE(ring.ReplacePlanet(a, neutron));
  ASSERT_EQ(ring.planets.size(), 3u);
  EXPECT_EQ(ring.planets[2], neutron) << "the new body goes last";
  // The order goes from a, b, c to b, c, neutron, and the record list has to shift in the same way
  // as the live one.
  EXPECT_EQ(ring.detail->planets[0], b->detail());
  EXPECT_EQ(ring.detail->planets[2], neutron->detail());
  EXPECT_TRUE(neutron->isCollisionEnable()) << "takes over the collision state";
  EXPECT_FALSE(ring.ReplacePlanet(a, Gas(1))) << "a body no longer in the ring";
  EXPECT_FALSE(ring.ReplacePlanet(b, nullptr));

  // The second call must report failure and leave the lists alone: b and the neutron body remain,
  // with as many pairs as bodies.
  EXPECT_TRUE(ring.RemovePlanet(c));
  EXPECT_FALSE(ring.RemovePlanet(c));
  EXPECT_EQ(ring.detail->planets.size(), 2u);
  EXPECT_EQ(ring.pairs.size(), 2u);

  OrbitControl* orbit = solar->AddOrbit(creator().CreateOrbit());
  EXPECT_TRUE(solar->RemoveOrbit(orbit));
  EXPECT_FALSE(solar->RemoveOrbit(orbit));
  EXPECT_TRUE(solar->orbits.empty());
}

TEST_F(SolarAssembly, NewOrbitLiesBeyondTheExistingOnes) {
  auto record = LoadFixture("solar-system.bytes");
  SolarSystem* solar = SolarSlots::LoadSolarSystem(record);
  // Repeats the rule from the records: the farthest reach of an orbit and its bodies, rounded up.
  // A radius of 10 with an orbitPlanetRadius of 2.3 gives 13.
  float expected = 0;
  for (const auto& p : record->otherOrbits)
    expected = std::max(expected, std::ceil(p->orbitPlanetRadius + static_cast<float>(p->radius)));
  EXPECT_FLOAT_EQ(solar->OrbitParameterRadius(), expected);
  EXPECT_GT(expected, 0);
}

}  // namespace

namespace {

TEST_F(SolarAssembly, LightSourceFollowsTheChosenNode) {
  SolarSystem* solar = SolarSlots::LoadSolarSystem(LoadFixture("solar-system.bytes"));
  engine::Node* camSun = world.CreateNode("CamSun");
  engine::Node* master = world.CreateNode("MasterSolar");
  // Captured by reference below, so assigning it later changes what the hook returns; camSun is
  // captured by value.
  engine::Node* masterNode = nullptr;
  CameraLink::sunPosition = [camSun] { return camSun; };
  CameraLink::masterSolarPosition = [&masterNode] { return masterNode; };

  solar->ReConfigMasterSolarAsSun();  // no master node: nothing changes
  for (PlanetSystem* p : solar->AllPlanets()) EXPECT_EQ(p->sunPosition.get(), solar->node());
  solar->ReConfigCamAsSun();
  for (PlanetSystem* p : solar->AllPlanets()) EXPECT_EQ(p->sunPosition.get(), camSun);
  masterNode = master;
  // The hook now returns a node, so the same call that did nothing before replaces the camera's
  // light on the bodies.
  solar->ReConfigMasterSolarAsSun();
  for (PlanetSystem* p : solar->AllPlanets()) EXPECT_EQ(p->sunPosition.get(), master);

  // The hooks are static and outlive this test, while one refers to a local variable and both lead
  // to nodes of this world. They are emptied before those go away.
  CameraLink::sunPosition = nullptr;
  CameraLink::masterSolarPosition = nullptr;
}

}  // namespace
