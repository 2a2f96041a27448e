/*
 * Reads a live solar system back for tests and checks it against its records. Classification needs
 * structure alone: how many bodies share the main ring, what the first one is, how many belts
 * there are and how far out the first orbit lies. The soundness check walks the main ring and then
 * each orbit's ring, pairing live bodies with their records by index. The rebuild check parses
 * saved bytes, builds a second system through the slot loader and compares the two body by body,
 * so it relies on both listing their bodies in the same order.
 */
#pragma once
// Reading a generated live system back: which shape it is, and whether it is sound and builds
// again from its saved form.
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "simulation/PlanetLevel.h"
#include "model/Planet.h"
#include "model/RecordReader.h"
#include "model/Records.h"
#include "simulation/AsteroidBelt.h"
#include "simulation/CircleOrbit.h"
#include "simulation/GravityField.h"
#include "simulation/OrbitControl.h"
#include "simulation/PlanetSystem.h"
#include "simulation/RingControl.h"
#include "simulation/SolarSlots.h"
#include "simulation/SolarSystem.h"
#include "simulation/SubPlanetSystem.h"

namespace galaxy_shapes {

using GameDefine::PlanetType;

// The order matters: Name uses the enumerator's value as an index into its table, so a shape added
// here needs its name at the same position there.
enum class Shape {
  SoloPlanet,
  SoloSolar,
  SoloNeutron,
  SoloBlackHole,
  Simple,
  Twin,
  Multi,
  RedGiant,
  BigBlackHole,
  BigNeutronStar,
  SolarRing,
  BlackHoleSolar,
  BigGravitySolar,
  Unknown,
};

inline const char* Name(Shape s) {
  static const char* names[] = {"SoloPlanet", "SoloSolar",      "SoloNeutron", "SoloBlackHole", "Simple",
                                "Twin",       "Multi",          "RedGiant",    "BigBlackHole",  "BigNeutronStar",
                                "SolarRing",  "BlackHoleSolar", "BigGravitySolar", "Unknown"};
  return names[static_cast<int>(s)];
}

inline const std::vector<PlanetSystem*>& Main(const SolarSystem& s) { return s.mainOrbit->planets; }
inline PlanetType TypeOf(const PlanetSystem* p) { return p->type(); }

// The shape a system was built as, from its structure alone.
inline Shape Classify(const SolarSystem& s) {
  const auto& main = Main(s);
  if (main.empty()) return Shape::Unknown;
  const PlanetType first = TypeOf(main[0]);
  // The tests run from the most distinctive trait to the least. Three belts decide at once, before
  // the bodies or orbits are looked at, and five main bodies decide before the orbits are.
  if (s.asteroidBelts.size() == 3) return Shape::BigGravitySolar;
  if (main.size() >= 5) return Shape::SolarRing;
  if (s.orbits.empty()) {
    // A lone sun is a red giant when its gravity field has power 1. A sun with no field, or with
    // another power, counts as an ordinary solo star.
    if (main.size() == 1 && first == PlanetType::sun)
      return main[0]->field && main[0]->field->power == 1 ? Shape::RedGiant : Shape::SoloSolar;
    if (main.size() == 1 && (first == PlanetType::gas || first == PlanetType::rock)) return Shape::SoloPlanet;
    // Monster stars have level 0 and are larger than any level-0 star of their kind.
    const auto& d = *main[0]->detail();
    // Both halves are needed: a star above level 0 is not a monster however large it is, and a
    // level-0 star of the normal radius is a plain solo one.
    const bool big = d.level == 0 && d.radius > PlanetLevel::GetRadius(first, 0);
    // The neutron case looks at the first body alone and accepts companions in the main ring,
    // while the black hole case below requires a single body.
    if (first == PlanetType::neutron) return big ? Shape::BigNeutronStar : Shape::SoloNeutron;
    if (main.size() == 1 && first == PlanetType::blackhole) return big ? Shape::BigBlackHole : Shape::SoloBlackHole;
    return Shape::Unknown;
  }
  // With orbits present, the first radius separates the rest: one sun with radius 2 is Simple, two
  // bodies with radius 2 are Twin, two with radius 5 are Multi, and one black hole with radius 30
  // is BlackHoleSolar. Other combinations end as Unknown.
  const int firstOrbit = s.orbits[0]->parameter->radius;
  if (first == PlanetType::blackhole && main.size() == 1 && firstOrbit == 30) return Shape::BlackHoleSolar;
  if (main.size() == 1 && first == PlanetType::sun && firstOrbit == 2) return Shape::Simple;
  if (main.size() == 2 && firstOrbit == 2) return Shape::Twin;
  if (main.size() == 2 && firstOrbit == 5) return Shape::Multi;
  return Shape::Unknown;
}

// Every body has a record within the limits, shares it with its ring's record list, and is live.
inline void ExpectSound(const SolarSystem& s, int maxLevel) {
  // A failed ASSERT in here returns from the lambda, not from ExpectSound, so one broken ring does
  // not keep the other rings from being checked. The label says which ring failed.
  auto checkRing = [&](const CircleOrbit& ring, const std::string& where) {
    ASSERT_TRUE(ring.detail) << where;
    // The counts must agree before the loop, which uses one index for both the live bodies and the
    // records.
    ASSERT_EQ(ring.detail->planets.size(), ring.planets.size()) << where;
    for (std::size_t i = 0; i < ring.planets.size(); ++i) {
      const PlanetSystem* p = ring.planets[i];
      ASSERT_TRUE(p->hasDetail()) << where;
      const auto& d = *p->detail();
      // Compares addresses, not contents. The ring's record list and the live body must hold the
      // same object, otherwise a change made to the body would be missing from the ring's record.
      EXPECT_EQ(ring.detail->planets[i].get(), p->detail().get()) << where << " body " << i;
      EXPECT_LE(d.mass, GameDefine::Planet::maxMass) << where << " body " << i;
      EXPECT_GE(d.level, 0) << where;
      EXPECT_LE(d.level, maxLevel) << where;
      EXPECT_GT(d.radius, 0) << where;
      EXPECT_TRUE(p->isAlive()) << where;
      EXPECT_EQ(p->subPlanets.size(), d.subPlanet.size()) << where;
      EXPECT_EQ(p->rings.size(), d.rings.size()) << where;
      EXPECT_EQ(p->asteroidBelts.size(), d.asteroids.size()) << where;
      const glm::vec3 at = p->node()->Position();
      EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << where;
      EXPECT_TRUE(p->isCollisionEnable()) << where << " body " << i;
    }
  };
  checkRing(*s.mainOrbit, "main ring");
  for (std::size_t k = 0; k < s.orbits.size(); ++k) {
    const OrbitControl& o = *s.orbits[k];
    // The same identity rule one level up: the orbit's parameter and its live ring share one ring
    // record.
    EXPECT_EQ(o.subOrbit->detail.get(), o.parameter->subOrbit.get());
    EXPECT_GT(o.parameter->speed, 0);
    EXPECT_TRUE(o.parameter->direction == GameDefine::Direction::CLOCK_WISE ||
                o.parameter->direction == GameDefine::Direction::ANTI_CLOCK_WISE);
    checkRing(*o.subOrbit, "orbit " + std::to_string(k));
  }
}

// The system's saved form, read back and built by the slot loader, gives the same bodies.
inline void ExpectBuildsAgain(const SolarSystem& s, const std::vector<std::uint8_t>& bytes) {
  auto record = RecordReader::Read(bytes).As<GameDefine::SolarParameter>();
  ASSERT_TRUE(record);
  SolarSystem* again = SolarSlots::LoadSolarSystem(record);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->TotalPlanet(), s.TotalPlanet());
  EXPECT_EQ(again->orbits.size(), s.orbits.size());
  EXPECT_EQ(again->asteroidBelts.size(), s.asteroidBelts.size());
  const auto a = s.AllPlanets();
  const auto b = again->AllPlanets();
  // Equal lengths are required before pairing by index. The ASSERT leaves this function, but the
  // calling test carries on.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(b[i]->type(), a[i]->type());
    EXPECT_EQ(b[i]->detail()->mass, a[i]->detail()->mass);
    EXPECT_EQ(b[i]->detail()->level, a[i]->detail()->level);
    EXPECT_FLOAT_EQ(b[i]->detail()->radius, a[i]->detail()->radius);
    EXPECT_EQ(b[i]->subPlanets.size(), a[i]->subPlanets.size());
    EXPECT_EQ(b[i]->rings.size(), a[i]->rings.size());
    EXPECT_EQ(b[i]->asteroidBelts.size(), a[i]->asteroidBelts.size());
  }
  // The second system was built just for the comparison, so it is taken out of the world again and
  // does not mix with the one under test.
  again->node()->Destroy();
}

}  // namespace galaxy_shapes
