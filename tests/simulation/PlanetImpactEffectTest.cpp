#include "simulation/PlanetImpactEffect.h"

#include <gtest/gtest.h>

#include "BodyHelpers.h"
#include "LiveSystemFixture.h"
#include "engine/gfx/ParticleSystem.h"
#include "simulation/BufferControl.h"
#include "simulation/EffectControl.h"
#include "simulation/PrefabControl.h"

using namespace body_helpers;
using Contact = PlanetImpactEffect::Contact;

namespace {

TEST(PlanetImpactPlacement, MarkerAndRingByHowTheSpheresMeet) {
  struct Case {
    const char* name;
    float d, r1, r2;
    Contact contact;
    float markerX, ringRadius, ringWidth;
  };
  const Case cases[] = {
      {"concentric", 0, 1, 0.5f, Contact::Inside, 0, 0, 0},
      {"small one wholly inside", 0.4f, 1, 0.5f, Contact::Inside, 0, 0, 0},
      {"volumes touch, spheres apart", 3, 1, 1, Contact::Touching, 1.5f, 0, 0},
      {"touching, unequal", 4, 1, 3, Contact::Touching, 1, 0, 0},
      // d >= r1: b = (1 - 1 + 2.25) / 3 = 0.75, h = sqrt(1 - 0.5625) = 0.661 (not < 0.5)
      {"P2 outside sphere 1", 1.5f, 1, 1, Contact::Ring, 0.75f, 0.911438f, 0.25f},
      // close to tangent with large spheres: h < 0.5 gives the fixed ring 0.75
      {"near tangent, large", 1.95f, 1, 1, Contact::Ring, 0.975f, 0.75f, 0.25f},
      // d < r1, sqrt(4 - 2.25) = 1.32 <= 1.5: b = (2.25 - 4 + 2.25) / 3 = 0.1667
      {"P2 inside, big r2", 1.5f, 2, 1.5f, Contact::Ring, 1.3333333f, 1.4907119f + 0.15f, 0.35f},
      // d < r1, sqrt(4 - 1.44) = 1.6 > 1: c = (4 - 1 - 1.44) / 2.4 = 0.65, marker beyond P2
      {"P2 inside, small r2", 1.2f, 2, 1, Contact::Ring, 1.85f, 0.7599342f + 0.2f, 0.45f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto at = PlanetImpactEffect::Place({0, 0, 0}, c.r1, {c.d, 0, 0}, c.r2);
    EXPECT_EQ(at.contact, c.contact);
    if (c.contact == Contact::Inside) continue;
    EXPECT_NEAR(at.marker.x, c.markerX, 1e-4);
    EXPECT_NEAR(at.ringRadius, c.ringRadius, 1e-4);
    EXPECT_NEAR(at.ringWidth, c.ringWidth, 1e-4);
  }
}

class ContactTest : public LiveSystemTest {
 protected:
  std::vector<EffectControl*> Playing(int slot) {
    std::vector<EffectControl*> out;
    for (auto* fx : world.FindAll<EffectControl>())
      if (fx->node()->name() == "Explosion" + std::to_string(slot)) out.push_back(fx);
    return out;
  }
};

TEST_F(ContactTest, TouchingBodiesLoseAHundredAndTwentiethOfTheOthersMassPlusHitPointsPerSecond) {
  auto ra = Rock(1, 60000, 60000), rb = Rock(0.5f, 30000, 30000);
  Place(ra, {0, 0, 0});
  Place(rb, {1.4f, 0, 0});
  world.Step(0.02f);  // the step of entry
  EXPECT_EQ(ra->HP, 60000u);
  world.Step(0.02f);  // the first step of contact
  // a: (30000 + 30000) / 120 x 0.02 = 10; b: (60000 + 60000 or a little less) / 120 x 0.02 = 20 or 19
  EXPECT_EQ(60000u - ra->HP, 10u);
  EXPECT_GE(30000u - rb->HP, 19u);
  EXPECT_LE(30000u - rb->HP, 20u);
  // Whole points per step, the fraction dropped, as the other's hit points fall.
  world.RunFrames(50, 0.02f);
  EXPECT_GE(60000u - ra->HP, 9u * 50);
  EXPECT_LE(60000u - ra->HP, 10u * 51);
  EXPECT_GE(30000u - rb->HP, 19u * 50);
  EXPECT_LE(30000u - rb->HP, 20u * 51);
}

TEST_F(ContactTest, OnlyTheLargerBodyShowsTheContactAndTheMarkerGoesBack) {
  Place(Rock(1, 1000000, 1000000), {0, 0, 0});
  Place(Rock(0.5f, 1000000, 1000000), {1.4f, 0, 0});
  world.Step(0.02f);
  world.Step(0.02f);
  const auto rings = Playing(4);
  ASSERT_EQ(rings.size(), 1u) << "shown by the larger body only";
  // d = 1.4 >= r1: b = (0.25 - 1 + 1.96) / 2.8, marker at (d - b) from P1 along the line.
  const float b = (0.25f - 1 + 1.96f) / 2.8f;
  EXPECT_NEAR(rings[0]->node()->Position().x, 1.4f - b, 1e-4);
  EXPECT_NEAR(rings[0]->effect->shape.radius, std::sqrt(0.25f - b * b) + 0.25f, 1e-4);
  EXPECT_NEAR(rings[0]->effect->shape.donutRadius, 0.25f, 1e-6);
  // The ring's forward axis points back at P1.
  EXPECT_NEAR(rings[0]->node()->Forward().x, -1, 1e-4);
  // The marker is parked again.
  engine::Node* holder = BufferControl::share->GetBufferPlace("PlanetImpact");
  EXPECT_EQ(holder->childCount(), 1u);
  EXPECT_FALSE(holder->child(0)->activeSelf());

  // The effect repeats every 3 to 5 steps, and a played burst returns itself to the pool.
  world.RunFrames(20, 0.02f);
  engine::Node* ringHolder = BufferControl::share->GetBufferPlace("Explosion4");
  EXPECT_GE(ringHolder->childCount() + Playing(4).size(), 2u);
  world.RunFrames(120, 0.02f);
  EXPECT_GE(ringHolder->childCount(), 1u);
}

TEST_F(ContactTest, ConcentricBodiesShowNothing) {
  PlanetSystem* a = Place(Rock(1, 1000000, 1000000), {0, 0, 0});
  PlanetSystem* b = Place(Rock(0.5f, 1000000, 1000000), {0, 0, 0});
  auto* marker = PrefabControl::share->GetImpactEffect();
  EXPECT_TRUE(marker->ApplyEffect(a, b));
  EXPECT_FALSE(marker->node()->activeSelf()) << "back in the pool";
  EXPECT_TRUE(Playing(3).empty());
  EXPECT_TRUE(Playing(4).empty());
}

}  // namespace
