/*
 * Checks what a planet does besides orbiting: it loses and regains hit points, makes room for
 * rings, belts and satellites, knows its system, can be copied and collides with bodies of other
 * systems. The tests write to the planet's record through detail() and read results back from it,
 * as the live object works on that same record. Parts are added first, then the planet is told to
 * finish or recalculate. Contact damage needs two systems with collisions on and enough frames for
 * physics steps.
 */
#include <glm/geometric.hpp>

#include "LiveSystemFixture.h"
#include "model/Planet.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/physics/SphereCollider.h"
#include "simulation/AsteroidBelt.h"
#include "simulation/CircleOrbit.h"
#include "simulation/GravityField.h"
#include "simulation/PlanetBody.h"
#include "simulation/PlanetBuilder.h"
#include "simulation/PlanetRotation.h"
#include "simulation/PlanetSystem.h"
#include "simulation/RingControl.h"
#include "simulation/SolarSystem.h"
#include "simulation/SubPlanetSystem.h"

using GameDefine::PlanetType;

namespace {

class PlanetBodies : public LiveSystemTest {
 protected:
  // Mass is the ceiling for hit points, so the defaults give a planet at full health.
  PlanetSystem* Gas(float radius, std::uint64_t mass = 1000, std::uint64_t hp = 1000) {
    auto d = PlanetBuilder::CreateGasPlanetDetail(radius);
    d->mass = mass;
    d->HP = hp;
    return creator().CreatePlanet(d);
  }
};

TEST_F(PlanetBodies, DamageAndHitPoints) {
  struct Case {
    std::uint64_t hp, damage, hpAfter;
    bool alive;
  };
  const Case cases[] = {
      {0, 0, 0, false},     // a body without hit points goes on any call, even damage 0
      {100, 100, 0, false}, // damage equal to HP destroys
      {100, 99, 1, true},   // one less leaves 1
      {100, 500, 0, false}, // never below 0
  };
  for (const Case& c : cases) {
    PlanetSystem* p = Gas(1, 1000, c.hp);
    p->DamageByOthers(c.damage);
    EXPECT_EQ(p->detail()->HP, c.hpAfter) << c.hp << " - " << c.damage;
    EXPECT_EQ(p->isAlive(), c.alive) << c.hp << " - " << c.damage;
    EXPECT_TRUE(p->node()->parent() || !p->node()->destroyed()) << "it stays in the scene, inactive";
  }
  PlanetSystem* gone = Gas(1, 1000, 5);
  gone->DamageByOthers(5);
  // Hit points are put back by hand because a body left at 0 would prove nothing; if damage still
  // counted, this would end at 6.
  gone->detail()->HP = 7;
  gone->DamageByOthers(1);
  EXPECT_EQ(gone->detail()->HP, 7u) << "a destroyed body takes no more damage";

  PlanetSystem* healed = Gas(1, 1000, 900);
  healed->AddHP(500);
  EXPECT_EQ(healed->detail()->HP, 1000u) << "capped at the mass";
  // One below the limit plus the largest 64-bit number would wrap round to two below it, so the
  // cap cannot be applied to the plain sum.
  PlanetSystem* huge = Gas(1, GameDefine::Planet::maxMass, GameDefine::Planet::maxMass - 1);
  huge->AddHP(~0ULL);
  EXPECT_EQ(huge->detail()->HP, GameDefine::Planet::maxMass) << "no wrap-around";
}

TEST_F(PlanetBodies, SmallFieldDamageCostsAboutItsScalePerSecond) {
  PlanetSystem* p = Gas(1, 1000, 1000);
  // SmallFieldDamage works with the global frame time. No frame runs in this test, so the time is
  // set by hand.
  engine::Time::deltaTime = 1.0f / 60;
  for (int i = 0; i < 60 * 4; ++i) {
    const auto before = p->detail()->HP;
    p->SmallFieldDamage(5);
    EXPECT_LE(before - p->detail()->HP, 1u) << "at most one point per call";
  }
  // Scale 5 over 4 seconds makes 20 points. One call is worth only 5 / 60 = 0.083 of a point, so
  // most calls must take nothing and a few take a whole one.
  EXPECT_NEAR(static_cast<double>(1000 - p->detail()->HP), 20.0, 1.0);
}

TEST_F(PlanetBodies, RingScalesOnAddAndAfterLevelUp) {
  PlanetSystem* p = Gas(2);
  p->AddRing(creator().CreateRing(), true, false);
  p->AddRing(creator().CreateRing(), true, false);
  ASSERT_EQ(p->rings.size(), 2u);
  EXPECT_EQ(p->detail()->rings.size(), 2u);
  EXPECT_FLOAT_EQ(p->rings[0]->node()->LocalScale().x, 2.0f);
  // The second ring sits 0.15 outside the first when added, at 2 + 0.15, but 0.13 outside after
  // the radius changes, at 3 + 0.13. The outermost ring sets the reserved room: 2 x 2.15 = 4.3,
  // later 2 x 3.13 = 6.26.
  EXPECT_FLOAT_EQ(p->rings[1]->node()->LocalScale().x, 2.15f);
  p->FinishConfigure();
  EXPECT_FLOAT_EQ(p->PlanetAllocatedRadius, 4.3f) << "a ring's radius is twice its scale";
  EXPECT_EQ(p->rings[0]->node()->LocalEulerAngles(), p->rings[0]->detail->axis.angle());

  // The record has to change first, since OnPlanetRadiusChanged gets no radius passed to it.
  p->detail()->radius = 3;
  p->OnPlanetRadiusChanged();
  EXPECT_FLOAT_EQ(p->rings[0]->node()->LocalScale().x, 3.0f);
  EXPECT_FLOAT_EQ(p->rings[1]->node()->LocalScale().x, 3.13f);
  EXPECT_FLOAT_EQ(p->PlanetAllocatedRadius, 6.26f);
  ASSERT_TRUE(p->body && p->body->sphere);
  EXPECT_FLOAT_EQ(p->body->sphere->radius(), 3.0f) << "the body volume follows the radius";
}

TEST_F(PlanetBodies, AllocatedRadiusByKind) {
  PlanetSystem* neutron = creator().CreatePlanet(PlanetBuilder::CreateNeutronDetail(0.2f));
  // A bare neutron star or black hole reserves far more than its own radius: 1.5 for a radius of
  // 0.2 here, and 2.0 for 0.3 below.
  EXPECT_FLOAT_EQ(neutron->PlanetAllocatedRadius, 1.5f);
  PlanetSystem* hole = creator().CreatePlanet(PlanetBuilder::CreateBlackHoleDetail(0.3f));
  EXPECT_FLOAT_EQ(hole->PlanetAllocatedRadius, 2.0f);
  auto belt = PlanetBuilder::CreateAsteroidBeltDetail(50);
  belt->radius = 5;
  hole->AddAsteroidBet(creator().CreateAsteroidBelt(belt), true);
  // With the belt the room grows from 2.0 to 1.09 x 5.5 = 5.995, as its outer edge now reaches
  // furthest.
  hole->CalculateAllocateRadius();
  // Belt offset 0 for black holes: R = 0.3 + 0.2 + 5, edge 1.09 R.
  EXPECT_NEAR(hole->PlanetAllocatedRadius, 1.09f * 5.5f, 1e-4);
  EXPECT_EQ(hole->detail()->asteroids.size(), 1u);

  // Satellites of a neutron star sit 2 units further out.
  auto sub = PlanetBuilder::CreateSubPlanetDetail(0.1f);
  sub->orbitRadius = 0.2f;
  neutron->AddSubPlanet(creator().CreateSubPlanet(sub), true, false);
  // Satellite radius 0.1 + gap 0.2 + the extra 2 + star radius 0.2 = 2.5.
  EXPECT_FLOAT_EQ(neutron->subPlanets[0]->realOrbitRadius, 0.1f + 0.2f + 2.0f + 0.2f);
}

TEST_F(PlanetBodies, SameSolarNeedsASystemOnBothSides) {
  PlanetSystem* a = Gas(1);
  PlanetSystem* b = Gas(1);
  // Neither planet has a system yet. Two missing systems must not count as the same one, or all
  // loose bodies would be treated as related.
  EXPECT_FALSE(a->isSameSolar(b));
  // The cast picks the overload that takes a system; a bare nullptr would fit the planet overload
  // as well.
  EXPECT_FALSE(a->isSameSolar(static_cast<const SolarSystem*>(nullptr)));
  SolarSystem* s = creator().CreateEmptySolarSystem();
  s->MainOrbitAddPlanet(a);
  s->MainOrbitAddPlanet(b);
  s->MainOrbitFinishedAddPlanet();
  s->FinishConfig();
  EXPECT_TRUE(a->isSameSolar(b));
  EXPECT_TRUE(a->isSameSolar(s));
  SolarSystem* other = creator().CreateEmptySolarSystem();
  EXPECT_FALSE(a->isSameSolar(other));
}

TEST_F(PlanetBodies, ConeImageCopiesWithCollisionsOff) {
  PlanetSystem* p = Gas(1.5f);
  p->AddRing(creator().CreateRing(), true, false);
  p->FinishConfigure();
  // Collisions are on before copying, so the checks below show that the copy does not take this
  // state over and that the original keeps it.
  p->PlanetCollisionEnable(true);
  p->node()->SetPosition({3, 1, -2});
  PlanetSystem* copy = p->ConeImage();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, p);
  EXPECT_TRUE(p->isCollisionEnable());
  EXPECT_FALSE(copy->isCollisionEnable());
  EXPECT_FALSE(copy->field->sphere->enabled());
  EXPECT_LT(glm::distance(copy->node()->Position(), p->node()->Position()), 1e-5f);
  EXPECT_EQ(copy->rings.size(), 1u);
  // The copy has its ring, yet the record still lists one; a copy that registered its ring again
  // would make it two, and the planet would be saved with an extra ring.
  EXPECT_EQ(p->detail()->rings.size(), 1u) << "copying adds nothing to the record";
}

// The shrinking copy of a swallowed body shows the body as it was at that moment, frozen: the
// satellite where it had got to, the spin angle, the same belt rocks.
TEST_F(PlanetBodies, ConeImageHoldsTheLiveBodysPose) {
  PlanetSystem* p = Gas(1.5f);
  p->detail()->selfRotateSpeed = 0.3f;
  p->AddSubPlanet(creator().CreateSubPlanet(PlanetBuilder::CreateSubPlanetDetail(0.2f)), true, false);
  p->AddAsteroidBet(creator().CreateAsteroidBelt(40), true);
  p->FinishConfigure();
  p->ConfigPlanetSelfRotation();
  p->node()->SetPosition({3, 1, -2});
  // 47 frames are about 0.78 s.
  Frames(47);  // satellite, spin and belt have all moved on from where a new body starts

  ASSERT_EQ(p->subPlanets.size(), 1u);
  ASSERT_EQ(p->asteroidBelts.size(), 1u);
  const engine::Node* liveMoon = p->subPlanets[0]->image;
  const engine::Node* liveBelt = p->asteroidBelts[0]->image;
  auto* liveSpin = p->node()->GetComponent<PlanetRotation>();
  ASSERT_TRUE(liveSpin && liveSpin->image);
  ASSERT_NE(liveMoon, nullptr);

  // A body built afresh from the record has its satellite somewhere else by now.
  PlanetSystem* fresh = creator().CreatePlanet(p->detail());
  fresh->node()->SetPosition(p->node()->Position());
  ASSERT_EQ(fresh->subPlanets.size(), 1u);
  // This guards the test itself: if a fresh body had its satellite in the same place, the later
  // comparison would pass even for a copy that ignored the live pose.
  EXPECT_GT(glm::distance(fresh->subPlanets[0]->image->Position(), liveMoon->Position()), 1e-2f);
  fresh->node()->Destroy();

  // No frame runs between the copy and the comparisons, so the live nodes still hold the pose they
  // had when it was made.
  PlanetSystem* copy = p->ConeImage();
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->subPlanets.size(), 1u);
  ASSERT_EQ(copy->asteroidBelts.size(), 1u);
  engine::Node* moon = copy->subPlanets[0]->image;
  engine::Node* belt = copy->asteroidBelts[0]->image;
  engine::Node* spin = copy->node()->GetComponent<PlanetRotation>()->image;
  ASSERT_NE(moon, nullptr);
  EXPECT_LT(glm::distance(moon->Position(), liveMoon->Position()), 1e-4f);
  EXPECT_LT(glm::distance(belt->LocalEulerAngles(), liveBelt->LocalEulerAngles()), 1e-3f);
  EXPECT_LT(glm::distance(spin->LocalEulerAngles(), liveSpin->image->LocalEulerAngles()), 1e-3f);
  // The same mesh pointer is expected, not just a similar mesh: the copy shares the belt's rocks
  // and does not generate new ones.
  EXPECT_EQ(copy->asteroidBelts[0]->imageMesh->mesh(), p->asteroidBelts[0]->imageMesh->mesh()) << "same rocks";

  // Taken by value, because the nodes are read again after 20 frames. The copy must match exactly,
  // while the live satellite has to have moved.
  const glm::vec3 moonAt = moon->Position();
  const glm::quat spinAt = spin->LocalRotation();
  const glm::quat beltAt = belt->LocalRotation();
  Frames(20);
  EXPECT_EQ(moon->Position(), moonAt);
  EXPECT_EQ(spin->LocalRotation(), spinAt);
  EXPECT_EQ(belt->LocalRotation(), beltAt);
  EXPECT_GT(glm::distance(liveMoon->Position(), moonAt), 1e-3f) << "the live body goes on";
}

TEST_F(PlanetBodies, ContactDamageBetweenTwoSystemsPlacedInsideEachOther) {
  // Two systems of one body each, placed so that the bodies' volumes overlap.
  SolarSystem* first = creator().CreateEmptySolarSystem();
  SolarSystem* second = creator().CreateEmptySolarSystem();
  PlanetSystem* a = first->MainOrbitAddPlanet(Gas(1, 120000, 60000));
  PlanetSystem* b = second->MainOrbitAddPlanet(Gas(1, 240000, 120000));
  first->MainOrbitFinishedAddPlanet();
  second->MainOrbitFinishedAddPlanet();
  first->FinishConfig();
  second->FinishConfig();
  // Two bodies of radius 1 with centres 1.5 apart overlap by 0.5.
  second->node()->SetPosition({1.5f, 0, 0});
  second->MainOrbitFinishedAddPlanet();
  first->SolarCollisionEnable(true);
  second->SolarCollisionEnable(true);

  // The first step reports the entry, the second the first stay of 0.02 s: each body loses 1/120
  // of the other's mass plus hit points per second.
  Frames(2, 0.02f);
  // (Whichever body is handled second sees the first one's hit points already lowered.)
  EXPECT_NEAR(static_cast<double>(60000 - a->detail()->HP), 360000.0 / 120 * 0.02, 1.0);
  // The first body loses (240000 + 120000) / 120 x 0.02 = 60 points, the second (120000 + 60000) /
  // 120 x 0.02 = 30. The order of handling shifts a result by only about 60 / 120 x 0.02 = 0.01,
  // well within the tolerance of 1.
  EXPECT_NEAR(static_cast<double>(120000 - b->detail()->HP), 180000.0 / 120 * 0.02, 1.0);

  // With collisions off nothing more happens.
  const auto hpA = a->detail()->HP;
  // Only one of the two systems is switched off, and that is enough to stop the damage to its
  // body.
  first->SolarCollisionEnable(false);
  Frames(5, 0.02f);
  EXPECT_EQ(a->detail()->HP, hpA);
}

TEST_F(PlanetBodies, ContactDestroysTheWeakerBody) {
  SolarSystem* first = creator().CreateEmptySolarSystem();
  SolarSystem* second = creator().CreateEmptySolarSystem();
  PlanetSystem* weak = first->MainOrbitAddPlanet(Gas(1, 1000, 10));
  PlanetSystem* strong = second->MainOrbitAddPlanet(Gas(1, 10000000, 10000000));
  first->MainOrbitFinishedAddPlanet();
  second->MainOrbitFinishedAddPlanet();
  second->node()->SetPosition({0.5f, 0, 0});
  second->MainOrbitFinishedAddPlanet();
  first->SolarCollisionEnable(true);
  second->SolarCollisionEnable(true);
  // One frame for the entry, the rest for the stay. A single stay costs the weak body 20000000 /
  // 120 x 0.02, about 3333 points against its 10, while the strong one faces a charge of well
  // under one point.
  Frames(3, 0.02f);
  EXPECT_FALSE(weak->isAlive());
  EXPECT_TRUE(strong->isAlive());
  // CheckAlive is called by hand before isDead is read. The destroyed planet was the system's only
  // body and its centre, so the system is both dead and without a centre.
  first->CheckAlive();
  EXPECT_TRUE(first->isDead);
  EXPECT_TRUE(first->CheckLostCenter());
  second->CheckAlive();
  EXPECT_FALSE(second->isDead);
}

}  // namespace
