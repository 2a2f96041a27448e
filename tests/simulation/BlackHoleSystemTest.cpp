#include "simulation/BlackHoleSystem.h"

#include <gtest/gtest.h>

#include "BodyHelpers.h"
#include "LiveSystemFixture.h"
#include "simulation/SunControl.h"

using namespace body_helpers;

namespace {

class BlackHoleSystemTest : public LiveSystemTest {
 protected:
  // Copies made for the shrinking picture of a captured body: nodes named like the body, apart
  // from the body itself.
  int CopiesOf(const std::string& name, PlanetSystem* original) {
    int n = 0;
    for (const auto& r : world.roots())
      if (!r->destroyed() && r->name() == name && r.get() != original->node()) ++n;
    return n;
  }
};

TEST_F(BlackHoleSystemTest, TheStrongerBlackHoleSwallowsABodyAndItsMass) {
  auto holeRecord = BlackHole(0.3f, 100000, 1000);
  PlanetSystem* hole = Place(holeRecord, {0, 0, 0});
  auto rockRecord = Rock(0.5f, 700, 500);
  rockRecord->earningMass = 40;
  PlanetSystem* rock = Place(rockRecord, {0.6f, 0, 0});
  Frames(2);  // first physics step: the volumes meet

  EXPECT_FALSE(rock->isAlive());
  EXPECT_EQ(rockRecord->HP, 0u);
  EXPECT_EQ(rockRecord->earningMass, 0u);
  EXPECT_EQ(holeRecord->HP, 1700u);         // its own 1000 plus the body's mass
  EXPECT_EQ(holeRecord->earningMass, 700u);
  EXPECT_TRUE(hole->isAlive());

  // The swallowed body's picture shrinks away and is gone within a second.
  ASSERT_EQ(CopiesOf("RockPlanet", rock), 1);
  Frames(15);
  for (const auto& r : world.roots()) {
    if (r->name() == "RockPlanet" && r.get() != rock->node() && !r->destroyed()) {
      EXPECT_LT(r->LocalScale().x, 0.75f);
    }
  }
  Frames(30);
  EXPECT_EQ(CopiesOf("RockPlanet", rock), 0);
}

TEST_F(BlackHoleSystemTest, ABodyWithMoreHitPointsTakesTheBlackHolesHitPointsAndItVanishes) {
  auto holeRecord = BlackHole(0.3f, 100000, 1000);
  PlanetSystem* hole = Place(holeRecord, {0, 0, 0});
  auto rockRecord = Rock(0.5f, 5000, 2500);
  PlanetSystem* rock = Place(rockRecord, {0.6f, 0, 0});
  Frames(2);
  EXPECT_FALSE(hole->isAlive());
  EXPECT_TRUE(rock->isAlive());
  EXPECT_EQ(rockRecord->HP, 1500u);
  EXPECT_EQ(rockRecord->earningMass, 0u);
  // The black hole's own copy shrinks and goes too; none is left behind.
  Frames(45);
  EXPECT_EQ(CopiesOf("BlackHole", hole), 0);
}

TEST_F(BlackHoleSystemTest, BlackHolesMeetingByHitPoints) {
  struct Case {
    std::uint64_t a, b;
    bool aAlive, bAlive;
  };
  for (const Case c : {Case{1000, 1000, true, true}, Case{1000, 400, true, false}, Case{400, 1000, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    auto ra = BlackHole(0.3f, 50000, c.a), rb = BlackHole(0.3f, 60000, c.b);
    PlanetSystem* a = Place(ra, {0, 0, 0});
    PlanetSystem* b = Place(rb, {0.4f, 0, 0});
    Frames(60);
    EXPECT_EQ(a->isAlive(), c.aAlive);
    EXPECT_EQ(b->isAlive(), c.bAlive);
    if (c.aAlive && c.bAlive) {
      // Still touching, yet neither takes contact damage.
      EXPECT_EQ(ra->HP, c.a);
      EXPECT_EQ(rb->HP, c.b);
    } else if (c.aAlive) {
      EXPECT_EQ(ra->HP, c.a + rb->mass);
    } else {
      EXPECT_EQ(rb->HP, c.b + ra->mass);
    }
    a->node()->Destroy();
    b->node()->Destroy();
    Frames(1);
  }
}

TEST_F(BlackHoleSystemTest, ACapturedStarsCopyLosesItsGlow) {
  Place(BlackHole(0.3f, 100000, 900000), {0, 0, 0});
  auto starRecord = Sun(0.5f, 1000, 1000);
  PlanetSystem* star = Place(starRecord, {0.7f, 0, 0});
  Frames(2);
  ASSERT_FALSE(star->isAlive());
  SunControl* copy = nullptr;
  for (const auto& r : world.roots())
    if (r->name() == "Sun" && r.get() != star->node() && !r->destroyed()) copy = r->GetComponent<SunControl>();
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->glow->node()->activeSelf());
  EXPECT_FALSE(copy->flares->node()->activeSelf());
  EXPECT_FALSE(copy->flares_big->node()->activeSelf());
}

TEST_F(BlackHoleSystemTest, BodiesAlreadyInsideAreNotExaminedAgain) {
  auto ra = BlackHole(0.3f, 50000, 1000), rb = BlackHole(0.3f, 60000, 1000);
  PlanetSystem* a = Place(ra, {0, 0, 0});
  PlanetSystem* b = Place(rb, {0.4f, 0, 0});
  Frames(2);
  // Stronger now, but only the moment of entry counts.
  ra->HP = 5000;
  Frames(60);
  EXPECT_TRUE(a->isAlive());
  EXPECT_TRUE(b->isAlive());
  // Leaving and coming back is a new entry.
  b->node()->SetPosition({5, 0, 0});
  Frames(2);
  b->node()->SetPosition({0.4f, 0, 0});
  Frames(2);
  EXPECT_TRUE(a->isAlive());
  EXPECT_FALSE(b->isAlive());
}

}  // namespace
