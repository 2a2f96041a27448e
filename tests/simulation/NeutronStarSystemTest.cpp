/*
 * Checks a neutron star's beams: their power, what they burn, what they spare and how they are
 * laid out. Star puts the star at the origin with its beams along x, other bodies are placed on or
 * off that axis, and frames then let the physics steps take hit points. Power follows from mass
 * and spin and is held from the star's first run on, so a test must choose both before it runs
 * frames.
 */
#include "simulation/NeutronStarSystem.h"

#include <gtest/gtest.h>

#include "BodyHelpers.h"
#include "LiveSystemFixture.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "simulation/AsteroidBody.h"
#include "simulation/EffectControl.h"
#include "simulation/NeutronStarBeam.h"
#include "simulation/NeutronStarControl.h"
#include "simulation/PlanetBody.h"
#include "simulation/SolarSystem.h"

using namespace body_helpers;

namespace {

TEST(NeutronStarBeamPower, FollowsMassAndSpinUpTo10000) {
  struct Case {
    std::uint64_t mass;
    float spin;
    std::uint64_t power;
  };
  // The rows fit mass / 2500 x (0.025 + 0.975 x spin), cut to a whole number and capped at 10000.
  // So 2499 at full spin gives 0 and 2500 gives 1. The last row shows that a huge mass still ends
  // at the cap.
  const Case cases[] = {
      {2499, 1, 0},
      {2500, 1, 1},
      {50000000, 0, 500},           // 0.025 x 20000
      {50000000, 1, 10000},         // 20000 capped
      {50000000, 2, 10000},         // spin clamped to 1
      {10000000, 0.5f, 2050},       // (0.025 + 0.975 x 0.5) x 4000
      {1000000000000000000ULL, 1, 10000},
  };
  for (const Case& c : cases) EXPECT_EQ(NeutronStarSystem::BeamPower(c.mass, c.spin), c.power) << c.mass << " " << c.spin;
}

class NeutronStarSystemTest : public LiveSystemTest {
 protected:
  // A neutron star of radius 0.2 whose beams (10 long) run along x, with the given beam power.
  PlanetSystem* Star(std::uint64_t mass, float spin = 0) {
    // With the default spin of 0 only the 0.025 share is left, so a mass of 50000000 gives 20000 x
    // 0.025 = 500.
    star = Place(Neutron(0.2f, mass, 1000000, 1, spin), {0, 0, 0});
    return star;
  }
  int ActiveExplosions(int slot) {
    int n = 0;
    for (auto* fx : world.FindAll<EffectControl>())
      if (fx->node()->name() == "Explosion" + std::to_string(slot)) ++n;
    return n;
  }
  PlanetSystem* star = nullptr;
};

TEST_F(NeutronStarSystemTest, BeamBurnsABodyOfAnotherSystemAndShowsWhereItMeetsIt) {
  Star(50000000);  // 500 hit points per second, 10 per physics step
  auto rockRecord = Rock(0.3f, 100000, 100000);
  Place(rockRecord, {3, 0, 0});
  Frames(2);
  EXPECT_EQ(star->node()->GetComponent<NeutronStarSystem>()->beamPower, 500u);
  // Two frames of 1/60 s last 0.033 s, which holds one physics step of 0.02 s, so exactly one
  // charge of 500 x 0.02 = 10 has been taken.
  EXPECT_EQ(rockRecord->HP, 100000u - 10);
  const auto effects = world.FindAll<EffectControl>();
  bool atSurface = false;
  // The rock's centre is at x = 3 and its radius is 0.3, so the side facing the star lies at 2.7.
  for (auto* fx : effects)
    if (fx->node()->name() == "Explosion2") atSurface = std::abs(fx->node()->Position().x - 2.7f) < 0.02f;
  EXPECT_TRUE(atSurface) << "the burn shows where the beam enters the body";
  Frames(60);
  // One more second adds about 50 steps of 10 points; the tolerance of 20 allows for two steps
  // more or fewer.
  EXPECT_NEAR(static_cast<double>(100000u - rockRecord->HP), 500, 20);
  // Fixed when the star first ran: later changes of mass do not change it.
  star->detail()->mass = 10;
  Frames(5);
  EXPECT_EQ(star->node()->GetComponent<NeutronStarSystem>()->beamPower, 500u);
}

TEST_F(NeutronStarSystemTest, EveryContactCostsAtLeastOnePoint) {
  Star(2499);  // beam power 0
  auto rockRecord = Rock(0.3f, 100000, 1000);
  Place(rockRecord, {-3, 0, 0});  // the other beam
  Frames(60);
  EXPECT_EQ(star->node()->GetComponent<NeutronStarSystem>()->beamPower, 0u);
  // Power 0 alone would cost nothing, so this loss can only come from the minimum of one point.
  // The upper bound shows that a contact is not charged twice in one step.
  EXPECT_GE(1000u - rockRecord->HP, 48u);  // one a step, 50 steps a second
  EXPECT_LE(1000u - rockRecord->HP, 50u);
}

TEST_F(NeutronStarSystemTest, BeamsAreOffUntilCollisionsAreOn) {
  Star(50000000);
  star->PlanetCollisionEnable(false);
  auto rockRecord = Rock(0.3f, 100000, 100000);
  Place(rockRecord, {3, 0, 0});
  Frames(30);
  EXPECT_EQ(rockRecord->HP, 100000u);
  // PlanetCollisionEnable(true) would switch on the gravity field too; here the beam gets its own
  // message and the body its own call.
  engine::Send(star->node(), "PlanetBeamHitEnable", true);
  star->body->CollisionEnable(true);
  Frames(30);
  EXPECT_LT(rockRecord->HP, 100000u);
}

TEST_F(NeutronStarSystemTest, BeamIgnoresNeutronStarsBlackHolesAndItsOwnSystem) {
  Star(50000000);
  SolarSystem* solar = creator().CreateEmptySolarSystem();
  star->ConfigMySolar(solar);
  auto sibling = Rock(0.3f, 100000, 100000);
  Place(sibling, {3, 0, 0})->ConfigMySolar(solar);
  auto other = Neutron(0.2f, 100000, 100000);
  // Unturned, this star's beam would reach from x = -3 to x = 7 and could burn the sibling, which
  // is not in its system.
  Place(other, {-3, 0, 0})->node()->SetLocalEulerAngles({0, 90, 0});  // its own beams along z
  auto hole = BlackHole(0.3f, 100000, 100000);
  Place(hole, {6, 0, 0});
  Frames(60);
  EXPECT_EQ(sibling->HP, 100000u);
  EXPECT_EQ(other->HP, 100000u);
  EXPECT_EQ(hole->HP, 100000u);
}

TEST_F(NeutronStarSystemTest, BeamDestroysFreeAsteroidsButNotCapturedOnes) {
  Star(50000000);
  AsteroidBody* rock = creator().CreateAsteroid();
  rock->node()->SetActive(true);
  rock->Config(0, 5000, {0, 0, 0});
  rock->node()->SetPosition({5, 0, 0});
  AsteroidBody* held = creator().CreateAsteroid();
  held->node()->SetActive(true);
  held->Config(0, 5000, {0, 0, 0});
  held->node()->SetPosition({-5, 0, 0});
  // The capturing rock stands 40 away along z, clear of the beam, while the asteroid is still at x
  // = -5 inside it. Being captured is then what sets it apart from the free one.
  held->AbsorbedBy(Place(Rock(0.3f, 1000, 1000), {-5, 0, 40}));  // tied by a line, pulled slowly
  Frames(2);
  EXPECT_FALSE(rock->node()->activeInHierarchy()) << "back in the pool";
  // Exactly one burst: the free asteroid's, none for the held one.
  EXPECT_EQ(ActiveExplosions(1), 1);
  EXPECT_TRUE(held->node()->activeInHierarchy());
}

TEST_F(NeutronStarSystemTest, ConfigPlacesBeamsAndGlowBySize) {
  auto d = Neutron(0.25f, 1000000, 1000000, 1.5f);
  PlanetSystem* p = creator().CreatePlanet(d);
  auto* control = p->node()->GetComponent<NeutronStarControl>();
  EXPECT_EQ(control->image->LocalScale(), glm::vec3(0.25f));
  // The factor 1.5 stretches the reach of 10 to 15 on each side, so the collider is 30 long and
  // the end points sit at -15 and 15. The beam images start at the star's surface, 0.25 from its
  // centre.
  EXPECT_EQ(control->beam->hitCollider->size(), glm::vec3(30, 0.6f, 0.6f));
  EXPECT_EQ(control->beam->endPoint[0]->LocalPosition(), glm::vec3(-15, 0, 0));
  EXPECT_EQ(control->beam->endPoint[1]->LocalPosition(), glm::vec3(15, 0, 0));
  EXPECT_EQ(control->beam->beamImage[1]->LocalPosition(), glm::vec3(0.25f, 0, 0));
  EXPECT_EQ(control->beam->beamImage[0]->LocalScale(), glm::vec3(1, 1.5f, 1));
  // The glow spans 3.8 to 4.2 times the radius: 0.25 x 4.2 = 1.05 here and 0.3 x 4.2 = 1.26 after
  // the upgrade.
  EXPECT_NEAR(control->glow->main.startSize.constantMax, 1.05f, 1e-5);
  EXPECT_NEAR(control->glow->main.startSize.constantMin, 0.95f, 1e-5);
  d->radius = 0.3f;
  // The record already holds the new radius when the message goes out, so both sources agree.
  engine::Send(p->node(), "PlanetUpgrade", 0.3f);
  EXPECT_EQ(control->image->LocalScale(), glm::vec3(0.3f));
  EXPECT_EQ(control->beam->beamImage[0]->LocalPosition(), glm::vec3(-0.3f, 0, 0));
  EXPECT_NEAR(control->glow->main.startSize.constantMax, 1.26f, 1e-5);
}

}  // namespace
