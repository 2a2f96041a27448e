#include "simulation/DamageField.h"

#include <gtest/gtest.h>

#include "BodyHelpers.h"
#include "LiveSystemFixture.h"
#include "engine/gfx/ParticleSystem.h"
#include "simulation/AbsorbEffect.h"
#include "simulation/CircleOrbit.h"
#include "simulation/OrbitControl.h"
#include "simulation/SolarSlots.h"
#include "simulation/SolarSystem.h"
#include "simulation/SunControl.h"

using namespace body_helpers;
using GameDefine::PlanetType;

namespace {

class DamageFieldTest : public LiveSystemTest {
 protected:
  static DamageField* FieldOf(PlanetSystem* p) { return p->node()->GetComponentInChildren<DamageField>(); }
};

// A weaker victim loses H / D per second in whole points per frame; when that truncates to 0,
// or the victim is the stronger, it still loses the small field damage k per second.
TEST_F(DamageFieldTest, PlanetVictimsLoseTheDrainOrFallBackToSmallFieldDamage) {
  struct Case {
    const char* name;
    std::shared_ptr<GameDefine::PlanetDetail> drainer;
    std::uint64_t victimHp;
    std::uint64_t minLoss, maxLoss;  // over 60 frames of 1/60 s
  };
  const Case cases[] = {
      // (1/60) x 1440 / 1440 truncates to 0: small field damage of 5 per second.
      {"star H=1440", Sun(1, 1440, 1440), 100, 4, 5},
      // (1/60) x 144000 / 1440 = 1.67: one point per frame.
      {"star H=144000", Sun(1, 144000, 144000), 5000, 58, 60},
      {"star, stronger victim", Sun(1, 144000, 144000), 200000, 4, 5},
      {"neutron H=1200", Neutron(0.2f, 1200, 1200), 100, 9, 10},
      {"neutron H=360000", Neutron(0.2f, 360000, 360000), 5000, 290, 300},
      {"black hole H=960", BlackHole(0.3f, 960, 960), 100, 14, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlanetSystem* drainer = Place(c.drainer, {0, 0, 0});
    // On the z axis: outside the drainer's body and a neutron star's beams, inside its damage volume.
    const float at = c.drainer->type == PlanetType::sun ? 2.5f : 1.2f;
    PlanetSystem* victim = Place(Rock(0.1f, c.victimHp, c.victimHp), {0, 0, at});
    Frames(60);
    const std::uint64_t loss = c.victimHp - victim->detail()->HP;
    EXPECT_GE(loss, c.minLoss);
    EXPECT_LE(loss, c.maxLoss);
    EXPECT_EQ(drainer->detail()->HP, c.drainer->mass) << "planets feed no hit points";
    drainer->node()->Destroy();
    victim->node()->Destroy();
    Frames(1);
  }
}

TEST_F(DamageFieldTest, BodiesOfTheSameSystemDoNotDrainEachOtherButStillCollide) {
  SolarSystem* solar = creator().CreateEmptySolarSystem();
  PlanetSystem* a = Place(Sun(1, 500000, 500000), {0, 0, 0});
  PlanetSystem* b = Place(Sun(1, 600000, 1000), {0, 0, 2.5f});
  a->ConfigMySolar(solar);
  b->ConfigMySolar(solar);
  Frames(60);
  EXPECT_EQ(b->detail()->HP, 1000u);
  EXPECT_TRUE(FieldOf(a)->Effects.empty());

  // Moved into contact, their body volumes damage each other all the same.
  b->node()->SetPosition({0, 0, 1.5f});
  Frames(30);
  EXPECT_LT(a->detail()->HP, 500000u);
}

TEST_F(DamageFieldTest, NeutronStarsAndBlackHolesAreImmune) {
  PlanetSystem* star = Place(Sun(1, 500000, 500000), {0, 0, 0});
  PlanetSystem* neutron = Place(Neutron(0.2f, 1000, 1000), {0, 0, 2.5f});
  PlanetSystem* hole = Place(BlackHole(0.3f, 1000, 1000), {0, 0, -2.5f});
  Frames(60);
  EXPECT_TRUE(FieldOf(star)->Effects.empty());
  EXPECT_EQ(neutron->detail()->HP, 1000u);
  EXPECT_EQ(hole->detail()->HP, 1000u);
}

TEST_F(DamageFieldTest, StarVictimFeedsAStreamThatThinsWithoutRestartingOnceItIsTheStronger) {
  auto drainerRecord = Sun(1, 10000000, 360000, 5);
  PlanetSystem* drainer = Place(drainerRecord, {0, 0, 0});
  auto victimRecord = Sun(0.5f, 100000, 100000, 7);
  PlanetSystem* victim = Place(victimRecord, {0, 0, 2.8f});  // its own field stays off the drainer
  Frames(3);
  DamageField* field = FieldOf(drainer);
  ASSERT_EQ(field->Effects.size(), 1u);
  AbsorbEffect* fx = field->Effects[0].effect.get();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->target.get(), drainer);
  EXPECT_EQ(fx->source.get(), victim);
  EXPECT_FALSE(fx->isWeakEffect);
  EXPECT_EQ(fx->effect->main.maxParticles, 200);
  // The stream starts in the victim's colours (row 7 of the palette).
  const auto& keys = fx->effect->colorOverLifetime.color.colorKeys;
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].color, SunControl::mainColor[7].main);
  EXPECT_EQ(keys[1].color, SunControl::mainColor[7].sub);
  EXPECT_EQ(fx->effect->trigger.colliders.size(), 1u);

  // (1/60) x 360000 / 360 = 16.7: 16 points a frame, and the star gains a tenth of it.
  const std::uint64_t hpBefore = victimRecord->HP, drainerBefore = drainerRecord->HP;
  Frames(10);
  EXPECT_EQ(hpBefore - victimRecord->HP, 160u);
  EXPECT_EQ(drainerRecord->HP - drainerBefore, 10u);
  Frames(60);
  EXPECT_GT(fx->effect->particleCount(), 20) << "a dense stream";

  victimRecord->HP = 900000;  // now the stronger
  Frames(1);
  EXPECT_TRUE(fx->isWeakEffect);
  EXPECT_EQ(fx->effect->main.maxParticles, 2);
  EXPECT_TRUE(fx->effect->isPlaying());
  EXPECT_EQ(field->Effects[0].effect.get(), fx);

  // Leaving the volume ends the stream: it stops, waits 2 s and goes back to the pool.
  victim->node()->SetPosition({0, 0, 30});
  Frames(3);
  EXPECT_TRUE(field->Effects.empty());
  EXPECT_TRUE(fx->stopping());
  Frames(60 * 8);
  EXPECT_FALSE(fx->node()->activeSelf());
  EXPECT_EQ(fx->source.get(), nullptr);
}

// Two whole systems moved into each other: the stronger star drains the other system's star and
// planet, and nothing drains a body of its own system.
TEST_F(DamageFieldTest, TwoLiveSystemsOverlapping) {
  auto record = [](float starRadius, std::uint64_t starHp, std::uint64_t planetHp) {
    auto s = std::make_shared<GameDefine::SolarParameter>();
    s->mainOrbit->planets.push_back(Sun(starRadius, starHp * 10, starHp));
    auto o = std::make_shared<GameDefine::OrbitParamenter>();
    o->subOrbit = std::make_shared<GameDefine::CircleOrbitDetail>();
    o->radius = 3;
    o->speed = 0;  // still, so the geometry stays as placed
    o->subOrbit->planets.push_back(Rock(0.3f, planetHp, planetHp));
    s->otherOrbits.push_back(o);
    return s;
  };
  auto strong = record(2, 3600000, 1000000), weak = record(0.5f, 100000, 1000000);
  SolarSystem* a = SolarSlots::LoadSolarSystem(strong);
  SolarSystem* b = SolarSlots::LoadSolarSystem(weak);
  a->SolarCollisionEnable(true);
  b->SolarCollisionEnable(true);
  b->node()->SetPosition({0, 0, 4});  // b's star inside a's damage volume (6.4), bodies apart
  a->MainOrbitChangeRadius();
  b->MainOrbitChangeRadius();
  Frames(60);
  auto& aStar = *strong->mainOrbit->planets[0];
  auto& bStar = *weak->mainOrbit->planets[0];
  auto& aPlanet = *strong->otherOrbits[0]->subOrbit->planets[0];
  EXPECT_LT(bStar.HP, 100000u) << "the weaker system's star is drained";
  EXPECT_GT(aStar.HP, 3600000u) << "and feeds the stronger one";
  EXPECT_LE(aStar.HP, aStar.mass);
  PlanetSystem* aStarBody = a->mainOrbit->planets[0];
  PlanetSystem* aPlanetBody = a->orbits[0]->subOrbit->planets[0];
  ASSERT_LT(glm::distance(aStarBody->node()->Position(), aPlanetBody->node()->Position()), 6.4f - 0.3f);
  EXPECT_EQ(aPlanet.HP, 1000000u) << "a's own planet sits in a's volume untouched";
}

}  // namespace
