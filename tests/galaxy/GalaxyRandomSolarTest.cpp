/*
 * Builds star systems with the random generator and measures them against rules restated here. A
 * typical test sets the player state or the enemy level, calls one builder or a choosing method,
 * sorts the result with Classify, compares radii, levels, orbits and masses with PlanetLevel or
 * the local mass helpers, then discards the system. RandomBase and MonsterBase hold their own
 * version of the mass rules, so a change to those rules in the generator has to be made here too.
 * The generator carries state between calls, such as currentEnemyLevel, solar and planet, which
 * makes the order of calls matter. Later tests run whole systems through simulated frames, compare
 * runs by seed, and build with no factory.
 */
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "GalaxyScene.h"
#include "GalaxyShapes.h"
#include "engine/os/Log.h"
#include "engine/physics/SphereCollider.h"
#include "simulation/PlanetLevel.h"
#include "simulation/CameraLink.h"
#include "simulation/Creator.h"
#include "simulation/SunControl.h"

using namespace galaxy_shapes;
using GameDefine::Planet;

namespace {

// Upper bound for a body's mass in these checks: MonsterBase returns it for oversized results, and
// IsNear cuts the top of the random spread off at it.
constexpr std::uint64_t kCap = Planet::maxMass;

// A random mass made from `value`: masses of six digits or more keep only their leading digit,
// and the spread is under a tenth of that either way.
std::uint64_t RandomBase(std::uint64_t value) {
  // Five digits or fewer pass through whole: 54321 stays 54321, while 100000 is the first value to
  // be cut to its leading digit.
  if (value < 100000) return value;
  // Grows to the largest power of ten not above the value. For 7654321 it stops at 1000000, and
  // the integer division below gives 7 * 1000000 = 7000000. The loop divides the value rather than
  // multiplying a trial power past it, so it can't overflow.
  std::uint64_t power = 1;
  while (value / power >= 10) power *= 10;
  return value / power * power;
}
// Accepts a mass within a tenth of the rounded base, plus one. The extra one covers integer
// division: a base of 5 has 5 / 10 = 0, which would leave no room at all.
bool IsNear(std::uint64_t mass, std::uint64_t value) {
  const std::uint64_t base = RandomBase(value);
  const std::uint64_t spread = base / 10 + 1;
  // The spread is added to the mass instead of taken from the base, because the numbers are
  // unsigned: with base 0 and spread 1, base - spread would wrap to a huge value and reject a
  // correct 0.
  return mass + spread >= base && mass <= std::min(base + spread, kCap);
}
// Uses a non-fatal expectation, so a wrong mass is reported and the rest of the system is still
// checked.
void ExpectNear(std::uint64_t mass, std::uint64_t value, const std::string& what) {
  EXPECT_TRUE(IsNear(mass, value)) << what << ": mass " << mass << " from " << value;
}

// The base of GetMonsterMass(k) for a player's largest mass M (before the random spread).
std::uint64_t MonsterBase(std::uint64_t M, int k) {
  // A player already at the cap gets the cap whatever k is, even where k is zero or negative and
  // the digit count alone would give less.
  if (M >= kCap) return kCap;
  // D counts the digits of M while c shrinks to its leading digit. For M = 98765 that ends with D
  // = 5 and c = 9.
  int D = 1;
  std::uint64_t c = M;
  while (c >= 10) c /= 10, ++D;
  // n is the number of digits in the result, at least five. M = 98765 with k = 2 gives 7 digits,
  // so 9000000; M = 5 with k = 1 gives only 2, so the floor lifts it to 50000.
  const int n = std::max(5, k + D);
  // Besides applying the cap, this keeps the loop below inside 64 bits, since at most 17
  // multiplications by ten follow.
  if (n >= 19) return kCap;
  std::uint64_t v = c;
  for (int i = 1; i < n; ++i) v *= 10;
  return v;
}

// Googletest makes a new fixture for each test, so generator state doesn't leak from one test to
// the next. The fixed seed keeps the tests that count random draws repeatable.
class GalaxyRandomSolarTest : public ::testing::Test {
 protected:
  // Must stay declared above gen, which is bound to this scene's generator during construction.
  GalaxyScene scene{20261223};
  GalaxyRandomSolar& gen = *scene.generator;

  // What the galaxy controller does to every arriving system: HP filled up to the mass.
  static void FillHP(SolarSystem& s) {
    for (PlanetSystem* p : s.AllPlanets()) p->detail()->HP = p->detail()->mass;
  }
};

// ---------------------------------------------------------------- levels and masses

TEST_F(GalaxyRandomSolarTest, LevelStaysWithinFiveBelowThePlayerAndAtTheCap) {
  // The range is max(0, player - 5) up to the player's level, so player 3 gives 0..3 and 6 gives
  // 1..6. Level 1000 is the exception: it stays at 1000 instead of dropping as low as 995.
  struct Case {
    int player, low, high;
  } cases[] = {{0, 0, 0}, {3, 0, 3}, {5, 0, 5}, {6, 1, 6}, {100, 95, 100}, {999, 994, 999}, {1000, 1000, 1000}};
  for (const Case& c : cases) {
    std::set<int> seen;
    // At most six levels are possible, so 400 draws leave practically no chance of missing one.
    for (int i = 0; i < 400; ++i) {
      gen.GetLevel(c.player);
      // GetLevel leaves its result in currentEnemyLevel, which is read back after each draw.
      seen.insert(gen.currentEnemyLevel);
    }
    // The set is sorted, so its first and last elements are the lowest and highest level drawn.
    // Together with the size check they rule out gaps: 6 - 1 + 1 = 6 different levels.
    EXPECT_EQ(*seen.begin(), c.low) << "player level " << c.player;
    EXPECT_EQ(*seen.rbegin(), c.high) << "player level " << c.player;
    EXPECT_EQ(static_cast<int>(seen.size()), c.high - c.low + 1) << "every level of the range is reached";
  }
  // GetLowerLevel counts down from the level just drawn, which can be 2 to 7 here, and stops at 0
  // instead of going negative.
  gen.GetLevel(7);
  const int L = gen.currentEnemyLevel;
  EXPECT_EQ(gen.GetLowerLevel(2), std::max(0, L - 2));
  EXPECT_EQ(gen.GetLowerLevel(100), 0);
}

TEST_F(GalaxyRandomSolarTest, MonsterMassIsPowersOfTenAboveTheLeadingDigit) {
  struct Case {
    std::uint64_t M;
    int k;
    bool exact;  // no random spread
  } cases[] = {
      {0, 1, true},                       // leading digit 0: mass 0
      {0, 3, true},
      {5, 1, false},                      // floor: 5 × 10^4
      {98765, 2, false},                  // 9 × 10^6
      {3000000000ULL, 2, false},          // 3 × 10^11
      {7000000, -1, false},               // k below zero: 7 × 10^5
      {7000000, 1, false},
      {12345678901234567ULL, 1, false},   // 1 × 10^17
      {12345678901234567ULL, 2, true},    // k + D = 19: the cap
      {1234567890123456ULL, 3, true},     // 16 digits, k = 3: the cap
      {kCap, 1, true},                    // at the cap already
      {kCap - 1, 1, true},                // 18 digits, k + D = 19
  };
  for (const Case& c : cases) {
    // The first argument is the player's level and stays the same throughout; the cases differ in
    // the largest mass.
    gen.ConfigPlayerState(10, c.M);
    const std::uint64_t base = MonsterBase(c.M, c.k);
    // Collects the different masses seen, which tells a fixed mass from a spread one; ExpectNear
    // alone would accept both.
    std::set<std::uint64_t> seen;
    for (int i = 0; i < 50; ++i) {
      const std::uint64_t m = gen.GetMonsterMass(c.k);
      ExpectNear(m, base, "M " + std::to_string(c.M) + " k " + std::to_string(c.k));
      EXPECT_LE(m, kCap);
      seen.insert(m);
    }
    // Exact cases need this stricter check because ExpectNear allows a tenth either way, and would
    // accept 1 where 0 is due.
    if (c.exact) {
      EXPECT_EQ(seen.size(), 1u);
      EXPECT_EQ(*seen.begin(), base);
    } else {
      EXPECT_GT(seen.size(), 1u) << "a monster mass is spread around its base";
    }
  }
  // Checks the helper itself at its two edges: multiplying a leading digit of 0 keeps it 0, and 17
  // digits with k = 2 make 19, which returns the cap.
  EXPECT_EQ(MonsterBase(0, 2), 0u);
  EXPECT_EQ(MonsterBase(12345678901234567ULL, 2), kCap);
}

// ---------------------------------------------------------------- normal shapes

using Build = SolarSystem* (*)(GalaxyRandomSolar&, int);
// Wraps a member call in a lambda without captures, which converts to the plain function pointer
// type Build and so fits in the tables below.
#define BUILDER(method) [](GalaxyRandomSolar& g, int arg) { return g.method(arg); }

struct NormalCase {
  Shape shape;
  Build build;
};

// For these builders the int argument is the enemy level; in kMonster it is the monster level 1 to
// 3.
const NormalCase kNormal[] = {
    {Shape::SoloPlanet, BUILDER(GetSoloPlanet)},
    {Shape::SoloSolar, BUILDER(GetSoloSolar)},
    {Shape::SoloNeutron, BUILDER(GetSoloNeutronStar)},
    {Shape::SoloBlackHole, BUILDER(GetSoloBlackHole)},
    {Shape::Simple, BUILDER(SimpleSolar)},
    {Shape::Twin, BUILDER(TwinSolar)},
    {Shape::Multi, BUILDER(MultiSolar)},
};

// The planet orbits after the centre: 1..3 orbits of one gas or rock body each.
void ExpectPlanetOrbits(const SolarSystem& s, std::size_t first, int radius0, int step, float spin, int level,
                        int beltAmount) {
  // `first` skips orbits that hold something else: the multi system passes 1 because its orbit 0
  // carries the third sun. A failed ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_GE(s.orbits.size(), first + 1);
  ASSERT_LE(s.orbits.size(), first + 3);
  for (std::size_t i = first; i < s.orbits.size(); ++i) {
    const OrbitControl& o = *s.orbits[i];
    // Counts planet orbits from zero. With radius0 2 and step 3 the radii are 2, 5 and 8; with 6
    // and 4 they are 6, 10 and 14. Speeds are 1000, 2000 and 3000 in both.
    const int k = static_cast<int>(i - first);
    EXPECT_EQ(o.parameter->radius, radius0 + step * k);
    EXPECT_EQ(o.parameter->speed, 1000 * (k + 1));
    EXPECT_FLOAT_EQ(o.subOrbit->detail->selfRotateSpeed, spin) << "the given spin replaces the finishing step's";
    ASSERT_EQ(o.subOrbit->planets.size(), 1u);
    const PlanetSystem* p = o.subOrbit->planets[0];
    const auto& d = *p->detail();
    ASSERT_TRUE(d.type == PlanetType::gas || d.type == PlanetType::rock);
    // A planet may be below the system's level, so radius and mass are checked against the
    // planet's own level, not the one passed in.
    EXPECT_LE(d.level, level);
    EXPECT_FLOAT_EQ(d.radius, PlanetLevel::GetRadius(d.type, d.level));
    ExpectNear(d.mass, PlanetLevel::GetMass(d.type, d.level), "orbit planet");
    EXPECT_LE(d.subPlanet.size(), 1u);
    // Rings and asteroid belts are allowed on gas planets only.
    if (d.type == PlanetType::rock) {
      EXPECT_TRUE(d.rings.empty());
      EXPECT_TRUE(d.asteroids.empty());
    }
    for (const auto& belt : d.asteroids) EXPECT_EQ(belt->amount, beltAmount);
  }
}

TEST_F(GalaxyRandomSolarTest, NormalShapesBuildAtEveryLevel) {
  // Level 0 exercises the clamp in level - 2, 44 and 45 lie on both sides of the point where the
  // choice of shapes changes, and 1000 is the top level.
  const int levels[] = {0, 3, 44, 45, 300, 1000};
  for (const NormalCase& c : kNormal) {
    for (int level : levels) {
      for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(std::string(Name(c.shape)) + " level " + std::to_string(level));
        // GetLowerLevel works from this field and not from the builder's argument, so the two are
        // kept equal.
        gen.currentEnemyLevel = level;
        SolarSystem* s = c.build(gen, level);
        ASSERT_TRUE(s);
        EXPECT_EQ(gen.solar, s);
        EXPECT_EQ(Classify(*s), c.shape);
        ExpectSound(*s, level);
        // Guards the Main(*s)[0] accesses that follow; an empty main ring stops the test here.
        ASSERT_FALSE(Main(*s).empty());
        const auto& centre = *Main(*s)[0]->detail();
        EXPECT_EQ(centre.level, level);
        EXPECT_FLOAT_EQ(centre.radius, PlanetLevel::GetRadius(centre.type, level));
        ExpectNear(centre.mass, PlanetLevel::GetMass(centre.type, level), "centre");
        // Counted before the rebuild check, so that the comparison after it can show the original
        // system neither gained nor lost bodies.
        const std::size_t planetsBefore = s->AllPlanets().size();
        EXPECT_EQ(gen.planet, s->AllPlanets().back()) << "the last body created";

        switch (c.shape) {
          case Shape::Simple:
            EXPECT_EQ(gen.currentOrbit, s->orbits.back());
            ExpectPlanetOrbits(*s, 0, 2, 3, 2, level, 50);
            break;
          case Shape::Twin: {
            ASSERT_EQ(Main(*s).size(), 2u);
            const auto& second = *Main(*s)[1]->detail();
            EXPECT_EQ(second.type, PlanetType::sun);
            EXPECT_FLOAT_EQ(second.radius, 1);
            // The second sun is recorded at level 0 with a fixed radius, yet its mass comes from
            // two levels below the system: level 45 uses the mass of level 43, and level 0 stays
            // at 0.
            EXPECT_EQ(second.level, 0);
            ExpectNear(second.mass, PlanetLevel::GetMass(PlanetType::sun, std::max(0, level - 2)), "second sun");
            const CircleOrbit& ring = *s->mainOrbit;
            EXPECT_FLOAT_EQ(ring.twinPlanetSpace, 3);
            // The ring radius is the spacing, a margin of 0.25 and half of both allocated radii.
            // Allocated radii of 2 and 1 would give 3 + 0.25 + 1.5 = 4.75.
            EXPECT_FLOAT_EQ(ring.detail->radius, 3 + 0.25f + 0.5f * (Main(*s)[0]->PlanetAllocatedRadius +
                                                                      Main(*s)[1]->PlanetAllocatedRadius));
            EXPECT_GE(ring.detail->selfRotateSpeed, 0.01f);
            EXPECT_LE(ring.detail->selfRotateSpeed, 0.05f);
            ExpectPlanetOrbits(*s, 0, 2, 3, 2, level, 50);
            break;
          }
          case Shape::Multi: {
            ASSERT_EQ(Main(*s).size(), 2u);
            const auto t = centre.type;
            EXPECT_TRUE(t == PlanetType::sun || t == PlanetType::neutron || t == PlanetType::blackhole);
            const auto& second = *Main(*s)[1]->detail();
            EXPECT_EQ(second.type, PlanetType::sun);
            EXPECT_GE(second.radius, 1);
            EXPECT_LE(second.radius, 2);
            EXPECT_FLOAT_EQ(s->mainOrbit->twinPlanetSpace, 3);
            // The third sun travels on the first orbit, ahead of the planets, which is why the
            // planet check below starts at index 1.
            const OrbitControl& third = *s->orbits[0];
            EXPECT_EQ(third.parameter->radius, 5);
            EXPECT_EQ(third.parameter->speed, 4000);
            EXPECT_FLOAT_EQ(third.subOrbit->detail->selfRotateSpeed, 0);
            ASSERT_EQ(third.subOrbit->planets.size(), 1u);
            const auto& sun3 = *third.subOrbit->planets[0]->detail();
            EXPECT_EQ(sun3.type, PlanetType::sun);
            EXPECT_GE(sun3.radius, 0.5f);
            EXPECT_LE(sun3.radius, 1);
            // Only an upper limit: the mass for two levels down plus a tenth and one. A table mass
            // of 1000 allows up to 1101.
            EXPECT_LE(sun3.mass, PlanetLevel::GetMass(PlanetType::sun, std::max(0, level - 2)) * 11 / 10 + 1);
            ExpectPlanetOrbits(*s, 1, 6, 4, 0, level, 100);
            break;
          }
          // The four single-body shapes: one centre with nothing around it.
          default:
            EXPECT_EQ(Main(*s).size(), 1u);
            EXPECT_TRUE(s->orbits.empty());
            EXPECT_TRUE(s->asteroidBelts.empty());
            break;
        }
        ExpectBuildsAgain(*s, GalaxyScene::Bytes(*s));
        EXPECT_EQ(s->AllPlanets().size(), planetsBefore);
        scene.Discard(s);
      }
    }
  }
}

TEST_F(GalaxyRandomSolarTest, PlanetOrbitsOfOneOrbitSystemHoldOnlyTheFirstRadius) {
  // Enough builds to meet systems with one, two and three planet orbits.
  std::map<std::size_t, int> byCount;
  for (int i = 0; i < 40; ++i) {
    SolarSystem* s = gen.SimpleSolar(10);
    byCount[s->orbits.size()]++;
    std::vector<int> radii;
    for (const OrbitControl* o : s->orbits) radii.push_back(o->parameter->radius);
    // The comparison runs over the actual radii only, so a system with fewer orbits has to match
    // the start of this list: one orbit must be 2, two must be 2 and 5.
    const std::vector<int> expected = {2, 5, 8};
    EXPECT_TRUE(std::equal(radii.begin(), radii.end(), expected.begin())) << "orbits in the order added";
    scene.Discard(s);
  }
  // Read before byCount[1] on the next line, since indexing a map adds a missing key and would
  // raise the size.
  EXPECT_EQ(byCount.size(), 3u);
  EXPECT_GT(byCount[1], 0);
}

TEST_F(GalaxyRandomSolarTest, LonePlanetIsLitFromThePlayersSystem) {
  // Without the player's system the lone planet keeps its own centre as light.
  SolarSystem* s = gen.GetSoloPlanet(4);
  EXPECT_EQ(Main(*s)[0]->sunPosition.get(), s->node());
  scene.Discard(s);

  engine::Node* master = scene.world.CreateNode("MasterSolarPosition");
  // A global callback, so it outlasts this test unless cleared. The lambda holds a pointer to a
  // node of this scene's world.
  CameraLink::masterSolarPosition = [master] { return master; };
  s = gen.GetSoloPlanet(4);
  EXPECT_EQ(Main(*s)[0]->sunPosition.get(), master);
  SolarSystem* star = gen.GetSoloSolar(4);
  EXPECT_EQ(Main(*star)[0]->sunPosition.get(), star->node()) << "only lone planets take that light";
  // Cleared so that later tests don't call a lambda whose node went away with this scene.
  CameraLink::masterSolarPosition = nullptr;
}

// Draws many systems on either side of the threshold and compares which shapes turn up.
TEST_F(GalaxyRandomSolarTest, NormalShapeChoiceDependsOnLevel45) {
  for (int level : {44, 45}) {
    std::map<Shape, int> seen;
    const int draws = 200;
    for (int i = 0; i < draws; ++i) {
      gen.currentEnemyLevel = level;
      SolarSystem* s = gen.GetNormalSolar();
      ASSERT_TRUE(s);
      seen[Classify(*s)]++;
      scene.Discard(s);
    }
    const bool rare = level >= 45;
    // Uses count() rather than indexing, which would insert the shape into the map. The same line
    // demands presence at 45 and absence at 44.
    for (Shape sh : {Shape::SoloNeutron, Shape::SoloBlackHole, Shape::Multi})
      EXPECT_EQ(seen.count(sh) > 0, rare) << Name(sh) << " at level " << level;
    for (Shape sh : {Shape::SoloPlanet, Shape::Simple, Shape::Twin, Shape::SoloSolar})
      EXPECT_GT(seen[sh], 0) << Name(sh) << " at level " << level;
    EXPECT_EQ(seen.count(Shape::Unknown), 0u);
    // Below 45 the expected numbers in 200 draws are 40, 60, 20 and 80, with tolerances of 18, 20,
    // 14 and 20. At 45 the rare shapes take part of the draws, so these shares are not checked
    // there.
    if (!rare) {
      // Second table alone: 2, 3, 1 and 4 tenths.
      EXPECT_NEAR(seen[Shape::SoloPlanet], draws * 0.2, draws * 0.09);
      EXPECT_NEAR(seen[Shape::Simple], draws * 0.3, draws * 0.1);
      EXPECT_NEAR(seen[Shape::Twin], draws * 0.1, draws * 0.07);
      EXPECT_NEAR(seen[Shape::SoloSolar], draws * 0.4, draws * 0.1);
    }
  }
}

// Unlike the builder tests, this one leaves the level to GetSolar, so it checks the range first
// and then that the centre body was built at the level drawn.
TEST_F(GalaxyRandomSolarTest, GetSolarScalesToThePlayersLevel) {
  struct Case {
    int player, low, high;
  } cases[] = {{2, 0, 2}, {60, 55, 60}, {1000, 1000, 1000}};
  for (const Case& c : cases) {
    gen.ConfigPlayerState(c.player, 100000);
    for (int i = 0; i < 12; ++i) {
      SolarSystem* s = gen.GetSolar();
      ASSERT_TRUE(s);
      EXPECT_GE(gen.currentEnemyLevel, c.low);
      EXPECT_LE(gen.currentEnemyLevel, c.high);
      EXPECT_EQ(Main(*s)[0]->detail()->level, gen.currentEnemyLevel);
      // The top of the range is passed as the limit, which holds for whichever level was drawn.
      ExpectSound(*s, c.high);
      scene.Discard(s);
    }
  }
}

// ---------------------------------------------------------------- monster shapes

struct MonsterCase {
  Shape shape;
  Build build;
};

const MonsterCase kMonster[] = {
    {Shape::RedGiant, BUILDER(RedGiant)},
    {Shape::BigBlackHole, BUILDER(BigBlackHole)},
    {Shape::BigNeutronStar, BUILDER(BigNeutronStar)},
    {Shape::SolarRing, BUILDER(SolarRing)},
    {Shape::BlackHoleSolar, BUILDER(BlackHoleSolar)},
    {Shape::BigGravitySolar, BUILDER(BigGravitySolar)},
};

// Both ends count as inside the range.
void ExpectInRange(float v, float low, float high, const char* what) {
  EXPECT_GE(v, low) << what;
  EXPECT_LE(v, high) << what;
}

TEST_F(GalaxyRandomSolarTest, MonsterShapesBuildForEveryMonsterLevelAndPlayerMass) {
  // Chosen for the branches of MonsterBase: a leading digit of 0, a five-digit mass near the digit
  // floor, an ordinary large mass, 18 digits where k = 1 already reaches 19 and so the cap, and
  // the cap itself.
  const std::uint64_t masses[] = {0, 54321, 7000000000000ULL, 123456789012345678ULL, kCap};
  for (const MonsterCase& c : kMonster) {
    for (std::uint64_t M : masses) {
      for (int m = 1; m <= 3; ++m) {
        SCOPED_TRACE(std::string(Name(c.shape)) + " M " + std::to_string(M) + " m " + std::to_string(m));
        gen.ConfigPlayerState(40, M);
        // The builder receives the monster level m, so the enemy level has to be drawn beforehand.
        // L keeps it for the bodies that scale with it, and lies between 35 and 40 here.
        gen.GetLevel(40);
        const int L = gen.currentEnemyLevel;
        SolarSystem* s = c.build(gen, m);
        ASSERT_TRUE(s);
        EXPECT_EQ(Classify(*s), c.shape);
        ExpectSound(*s, L);
        const auto& main = Main(*s);
        const auto& centre = *main[0]->detail();
        // Monster centres are recorded at level 0 even though their mass is set separately and may
        // be huge.
        EXPECT_EQ(centre.level, 0);

        switch (c.shape) {
          case Shape::RedGiant: {
            ASSERT_EQ(main.size(), 1u);
            const auto sun = main[0]->detailAs<GameDefine::SunDetail>();
            // The star takes palette row 22 into its record as its own colours.
            EXPECT_EQ(sun->mainColor.color(), SunControl::mainColor[22].main);
            EXPECT_EQ(sun->subColor.color(), SunControl::mainColor[22].sub);
            EXPECT_EQ(sun->effectColor.color(), SunControl::mainColor[22].effect);
            // The radius is a whole number, so it must equal its own rounding.
            EXPECT_EQ(sun->radius, std::round(sun->radius));
            ExpectInRange(sun->radius, 20, 34, "red giant radius");
            ExpectNear(sun->mass, MonsterBase(M, m), "red giant");
            ASSERT_TRUE(main[0]->field);
            EXPECT_FLOAT_EQ(main[0]->field->power, 1);
            // The field reaches 1.5 beyond the star's surface: a radius of 20 gives a sphere of
            // 21.5.
            EXPECT_FLOAT_EQ(main[0]->field->sphere->radius(), sun->radius + 1.5f);
            break;
          }
          case Shape::BigBlackHole: {
            // The size bands meet without overlapping: 0.5 to 0.75 for m = 1, 0.75 to 1.25 for m =
            // 2 and 1.25 to 2 for m = 3.
            const float low = m == 2 ? 0.75f : (m == 3 ? 1.25f : 0.5f);
            const float high = m == 2 ? 1.25f : (m == 3 ? 2.0f : 0.75f);
            ExpectInRange(centre.radius, low, high, "black hole radius");
            ExpectNear(centre.mass, MonsterBase(M, m), "big black hole");
            break;
          }
          case Shape::BigNeutronStar: {
            EXPECT_EQ(centre.type, PlanetType::neutron);
            ExpectInRange(centre.radius, 0.5f, 0.7f, "neutron radius");
            EXPECT_EQ(centre.axis.angle(), glm::vec3(0));
            ExpectNear(centre.mass, MonsterBase(M, m), "big neutron star");
            ASSERT_LE(main.size(), 2u);
            // The companion sun is optional. When present it takes the enemy level L, while the
            // neutron star keeps the monster mass.
            if (main.size() == 2) {
              const auto& sun = *main[1]->detail();
              EXPECT_EQ(sun.type, PlanetType::sun);
              EXPECT_FLOAT_EQ(sun.radius, 2);
              EXPECT_EQ(sun.level, L);
              EXPECT_FLOAT_EQ(s->mainOrbit->twinPlanetSpace, 1);
            }
            ExpectInRange(s->mainOrbit->detail->selfRotateSpeed, 0.1f, 0.3f, "ring spin");
            break;
          }
          case Shape::SolarRing: {
            EXPECT_GE(main.size(), 5u);
            EXPECT_LE(main.size(), 9u);
            for (const PlanetSystem* p : main) {
              EXPECT_EQ(p->type(), PlanetType::sun);
              ExpectInRange(p->detail()->radius, 1, 1.5f, "ring sun radius");
              // Each sun of the ring is one monster level lighter than the shape's own. For M =
              // 54321 and m = 3, k is 2 and the base has 7 digits: 5000000.
              ExpectNear(p->detail()->mass, MonsterBase(M, m - 1), "ring sun");
            }
            ExpectInRange(s->mainOrbit->detail->selfRotateSpeed, 0.01f, 0.05f, "ring spin");
            EXPECT_TRUE(s->mainOrbit->needRotate);
            break;
          }
          case Shape::BlackHoleSolar: {
            ExpectInRange(centre.radius, 0.5f, 0.75f, "black hole radius");
            ExpectNear(centre.mass, MonsterBase(M, m), "black hole");
            ASSERT_EQ(s->orbits.size(), 1u);
            const OrbitControl& o = *s->orbits[0];
            EXPECT_EQ(o.parameter->radius, 30);
            EXPECT_EQ(o.parameter->speed, 3000);
            EXPECT_FLOAT_EQ(o.subOrbit->twinPlanetSpace, 1);
            ExpectInRange(o.subOrbit->detail->selfRotateSpeed, 0.1f, 0.25f, "orbit spin");
            EXPECT_GE(o.subOrbit->planets.size(), 1u);
            EXPECT_LE(o.subOrbit->planets.size(), 2u);
            for (const PlanetSystem* p : o.subOrbit->planets) {
              const auto& d = *p->detail();
              EXPECT_TRUE(d.type == PlanetType::gas || d.type == PlanetType::rock);
              ExpectInRange(d.radius, 3, 5, "planet radius");
              EXPECT_EQ(d.level, 0);
              // Two mass sources are accepted, the planet table at level L or a monster mass two
              // steps down. With m = 1 that is k = -1, so a 13-digit M of 7000000000000 gives 12
              // digits, 700000000000.
              EXPECT_TRUE(IsNear(d.mass, PlanetLevel::GetMass(d.type, L)) || IsNear(d.mass, MonsterBase(M, m - 2)))
                  << d.mass;
            }
            break;
          }
          case Shape::BigGravitySolar: {
            EXPECT_FLOAT_EQ(centre.radius, 1);
            // The monster level is added to the enemy level here: m = 2 and L = 38 use the sun
            // mass of level 40.
            ExpectNear(centre.mass, PlanetLevel::GetMass(PlanetType::sun, m + L), "gravity sun");
            EXPECT_FLOAT_EQ(main[0]->field->power, 1);
            // The same 31 returns below as the ring's maxPlanetAllocatedRadius and the orbit's
            // solarCenterRadius, so a change to one must be matched in the others.
            EXPECT_FLOAT_EQ(main[0]->field->sphere->radius(), 31);
            ASSERT_EQ(s->asteroidBelts.size(), 3u);
            // The turning direction differs between builds. It is read from the first belt, and
            // the other belts, the orbit direction and the orbit ring's spin must all share its
            // sign.
            const float d = s->asteroidBelts[0]->detail->selfRotateSpeed > 0 ? 1.0f : -1.0f;
            const struct {
              int amount;
              float radius, speed;
            } belts[] = {{20, 7, 0.05f}, {80, 15, 0.03f}, {100, 28, 0.02f}};
            for (int b = 0; b < 3; ++b) {
              const auto& bd = *s->asteroidBelts[b]->detail;
              EXPECT_EQ(bd.amount, belts[b].amount);
              EXPECT_FLOAT_EQ(bd.radius, belts[b].radius);
              EXPECT_FLOAT_EQ(bd.selfRotateSpeed, d * belts[b].speed);
              EXPECT_TRUE(bd.isSolarAsteroid);
              // The belt component and its detail record each hold the count, and the two must
              // agree.
              EXPECT_EQ(s->asteroidBelts[b]->numberOfAsteroid, belts[b].amount);
            }
            EXPECT_FLOAT_EQ(s->mainOrbit->maxPlanetAllocatedRadius, 31);
            ASSERT_EQ(s->orbits.size(), 1u);
            const OrbitControl& o = *s->orbits[0];
            EXPECT_EQ(o.parameter->radius, 0);
            EXPECT_EQ(o.parameter->speed, 6000);
            EXPECT_FLOAT_EQ(o.parameter->solarCenterRadius, 31) << "the orbit lies beyond the belts";
            EXPECT_EQ(static_cast<int>(o.parameter->direction), d < 0 ? -1 : 1);
            EXPECT_FLOAT_EQ(o.subOrbit->twinPlanetSpace, 3);
            EXPECT_FLOAT_EQ(o.subOrbit->detail->selfRotateSpeed, d * 0.1f);
            ASSERT_EQ(o.subOrbit->planets.size(), 2u);
            EXPECT_EQ(o.subOrbit->planets[0]->type(), PlanetType::gas);
            ExpectInRange(o.subOrbit->planets[0]->detail()->radius, 5, 6, "gas radius");
            EXPECT_EQ(o.subOrbit->planets[1]->type(), PlanetType::rock);
            ExpectInRange(o.subOrbit->planets[1]->detail()->radius, 1, 2, "rock radius");
            break;
          }
          default:
            ADD_FAILURE();
        }
        // The main-ring monster bodies (not the companion star of a neutron star, nor the level-
        // scaled star of the gravity system).
        if (c.shape != Shape::BigGravitySolar) {
          // Limits the exact checks to monster bodies: a neutron star's companion at index 1 has a
          // level-based mass and would fail them.
          const std::size_t monsters = c.shape == Shape::BigNeutronStar ? 1 : main.size();
          for (std::size_t i = 0; i < monsters; ++i) {
            // Exact equality matters here, since the ExpectNear calls above would also accept
            // masses up to a tenth below the cap.
            if (M >= kCap) {
              EXPECT_EQ(main[i]->detail()->mass, kCap) << "capped, with no spread";
            }
            if (M == 0) {
              EXPECT_EQ(main[i]->detail()->mass, 0u) << "leading digit 0";
            }
          }
        }
        // The bytes are taken from the finished system at this point and serve as the reference
        // for the rebuild.
        ExpectBuildsAgain(*s, GalaxyScene::Bytes(*s));
        scene.Discard(s);
      }
    }
  }
}

TEST_F(GalaxyRandomSolarTest, MonsterChoiceFallsBackToANormalSystemOneLevelUp) {
  // Level 50 shows the fallback going one level up, to 51; level 1000 shows it held at the
  // maximum.
  for (int player : {50, 1000}) {
    gen.ConfigPlayerState(player, 2000000);
    std::map<Shape, int> seen;
    const int draws = 120;
    for (int i = 0; i < draws; ++i) {
      SolarSystem* s = gen.GetMonsterSolar();
      ASSERT_TRUE(s);
      const Shape sh = Classify(*s);
      seen[sh]++;
      // Relies on the order of the Shape enum: normal shapes up to and including Multi, monster
      // shapes after it. A new shape has to be placed accordingly.
      if (sh <= Shape::Multi) {
        EXPECT_EQ(gen.currentEnemyLevel, std::min(player + 1, 1000));
        EXPECT_EQ(Main(*s)[0]->detail()->level, gen.currentEnemyLevel);
      }
      ExpectSound(*s, 1000);
      scene.Discard(s);
    }
    int normal = 0;
    for (const auto& [sh, n] : seen)
      if (sh <= Shape::Multi) normal += n;
    for (const MonsterCase& c : kMonster) EXPECT_GT(seen[c.shape], 0) << Name(c.shape);
    EXPECT_EQ(seen.count(Shape::Unknown), 0u);
    // Four of ten values of k lead to a normal system, so about 48 of 120 draws are expected, give
    // or take 15.
    EXPECT_NEAR(normal, draws * 0.4, draws * 0.13) << "k = 0, 7, 8, 9 build a normal system";
  }
}

// ---------------------------------------------------------------- live behaviour

TEST_F(GalaxyRandomSolarTest, GeneratedSystemsMoveAndStayWhole) {
  gen.ConfigPlayerState(120, 5000000);
  // The order matters further down: index 4 is the ring of suns, whose movement is checked
  // separately.
  std::vector<SolarSystem*> systems = {gen.TwinSolar(120), gen.MultiSolar(120), gen.BlackHoleSolar(2),
                                       gen.BigGravitySolar(2), gen.SolarRing(2), gen.RedGiant(3)};
  // Moved far apart as the galaxy places them, so that only each system's own bodies meet.
  for (std::size_t i = 0; i < systems.size(); ++i) {
    systems[i]->node()->SetPosition({500.0f * static_cast<float>(i), 0, 0});
    // These systems come straight from the builders, so the test has to fill their HP itself
    // before the frames run.
    FillHP(*systems[i]);
  }

  std::map<const OrbitControl*, glm::vec3> before;
  for (SolarSystem* s : systems)
    for (const OrbitControl* o : s->orbits) before[o] = o->subOrbit->node()->Position();
  // A ring of suns moves by turning its main ring, which the positions gathered from orbits can't
  // show, so one of its bodies is remembered here.
  const glm::vec3 ringBody = Main(*systems[4])[0]->node()->Position();
  // 120 frames of a sixtieth of a second make two simulated seconds.
  scene.world.RunFrames(120, 1.0f / 60.0f);
  for (SolarSystem* s : systems) {
    SCOPED_TRACE(Name(Classify(*s)));
    for (PlanetSystem* p : s->AllPlanets()) EXPECT_TRUE(p->isAlive());
    // Called before isDead is read, so that the flag is looked at after a check has run on the
    // moved system.
    s->CheckAlive();
    EXPECT_FALSE(s->isDead);
    EXPECT_FALSE(s->CheckLostCenter());
    for (const OrbitControl* o : s->orbits)
      EXPECT_GT(glm::length(o->subOrbit->node()->Position() - before[o]), 0.01f) << "each orbit's ring travels";
  }
  EXPECT_GT(glm::length(Main(*systems[4])[0]->node()->Position() - ringBody), 0.01f) << "the ring of suns turns";
}

// Uses plain TEST because each run needs a scene of its own with a chosen seed.
TEST(GalaxyRandomSolarSeed, SameSeedGivesTheSameSystems) {
  auto run = [](std::uint64_t seed) {
    GalaxyScene scene(seed);
    GalaxyRandomSolar& gen = *scene.generator;
    gen.ConfigPlayerState(60, 4000000);
    std::vector<std::vector<std::uint8_t>> out;
    for (int i = 0; i < 8; ++i) {
      // Odd rounds build monster systems and even rounds normal ones, so both choosing methods
      // draw from the same random sequence and a shift in one shows up in the other.
      SolarSystem* s = i % 2 ? gen.GetMonsterSolar() : gen.GetSolar();
      out.push_back(GalaxyScene::Bytes(*s));
      scene.Discard(s);
    }
    return out;
  };
  const auto a = run(77);
  const auto b = run(77);
  const auto c = run(78);
  EXPECT_EQ(a, b);
  // A different seed must give different bytes; otherwise the equality above would also pass for a
  // generator that ignores its seed.
  EXPECT_NE(a, c);
}

// Sets up a bare world by hand instead of a GalaxyScene, then checks that the choosing methods and
// a direct builder call return null and leave solar unset.
TEST(GalaxyRandomSolarSeed, WithoutAFactoryNothingIsBuilt) {
  engine::TestOs os(5);
  engine::World world;
  world.MakeCurrent();
  engine::Node* n = world.CreateNode("Galaxy");
  auto* gen = n->AddComponent<GalaxyRandomSolar>();
  // The factory is a global shared with other tests, so it is saved here and put back at the end.
  // The checks between are EXPECT rather than ASSERT, so a failing one doesn't skip the restore.
  Creator* saved = Creator::share;
  Creator::share = nullptr;
  // Has to exist before the calls below, whose log message it is meant to catch.
  engine::LogCapture log;
  EXPECT_EQ(gen->GetSolar(), nullptr);
  EXPECT_EQ(gen->GetMonsterSolar(), nullptr);
  EXPECT_EQ(gen->BigGravitySolar(2), nullptr);
  EXPECT_EQ(gen->solar, nullptr);
  EXPECT_TRUE(log.Contains("no body factory"));
  Creator::share = saved;
}

}  // namespace
