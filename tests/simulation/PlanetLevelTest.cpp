/*
 * Pins the numbers PlanetLevel returns for mass, level-up time and radius, and the time a planet
 * earns from gained mass. The calls need just a type and a level, or a planet record, so there is
 * no world or fixture here. Negative and very large levels are tried too, because they must give a
 * usable value.
 */
#include <gtest/gtest.h>

#include "simulation/PlanetLevel.h"
#include "model/BasicPlanetDetail.h"
#include "model/GrowTime.h"
#include "model/Planet.h"

using GameDefine::PlanetType;

namespace {

TEST(PlanetLevel, MassTables) {
  struct Case {
    PlanetType type;
    int level;
    std::uint64_t mass;
  };
  // Neighbouring levels are pinned in pairs, and mass need not rise with level: rock goes from
  // 683125 at 120 down to 649311 at 121. A negative level counts as level 0, so gas at -5 gives
  // 10000.
  const Case cases[] = {
      {PlanetType::sun, 0, 18000},          {PlanetType::gas, 0, 10000},
      {PlanetType::rock, 0, 5000},          {PlanetType::neutron, 0, 1000000},
      {PlanetType::blackhole, 0, 4000000},  {PlanetType::subPlanet, 0, 800},
      {PlanetType::sun, 50, 10000000},      {PlanetType::sun, 51, 10566305},
      {PlanetType::sun, 80, 40000000},      {PlanetType::sun, 81, 41529862},
      {PlanetType::sun, 1000, 150000000000}, {PlanetType::gas, 150, 1708200},
      {PlanetType::gas, 151, 1780674},      {PlanetType::rock, 120, 683125},
      {PlanetType::rock, 121, 649311},      {PlanetType::gas, 1000, 60000000},
      {PlanetType::rock, 1000, 30000000},   {PlanetType::initialPlanet, 10, 0},
      {PlanetType::gas, -5, 10000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlanetLevel::GetMass(c.type, c.level), c.mass) << static_cast<int>(c.type) << " level " << c.level;
  // A huge level saturates at the mass ceiling rather than wrapping.
  EXPECT_LE(PlanetLevel::GetMass(PlanetType::blackhole, 2000000000), GameDefine::Planet::maxMass);
}

TEST(PlanetLevel, TimesAndRadii) {
  EXPECT_EQ(PlanetLevel::GetNextLevelTime(PlanetType::sun, 0), 800);
  EXPECT_EQ(PlanetLevel::GetNextLevelTime(PlanetType::sun, 100), 14400);
  EXPECT_EQ(PlanetLevel::GetNextLevelTime(PlanetType::rock, -3), 450);
  EXPECT_EQ(PlanetLevel::GetNextLevelTime(PlanetType::blackhole, 5000), 21600);
  EXPECT_EQ(PlanetLevel::GetNextLevelTime(PlanetType::subPlanet, 4), 300);
  EXPECT_FLOAT_EQ(PlanetLevel::GetRadius(PlanetType::gas, 10), 1.8f);
  EXPECT_FLOAT_EQ(PlanetLevel::GetRadius(PlanetType::sun, 1000), 40);
  EXPECT_FLOAT_EQ(PlanetLevel::GetRadius(PlanetType::neutron, 100), 0.3f);
  EXPECT_FLOAT_EQ(PlanetLevel::GetMaxRadius(PlanetType::blackhole), 0.5f);
}

TEST(PlanetLevel, EarnedTime) {
  GameDefine::BasicPlanetDetail d;
  d.type = PlanetType::gas;
  d.level = 0;
  const std::uint64_t next = PlanetLevel::GetMass(PlanetType::gas, 1);
  d.growtime->ConfigRequiredTime(100);
  d.earningMass = 1000;
  d.mass = next - 500;
  // Required time x earned mass / missing mass: 100 x 1000 / 500 = 200.
  EXPECT_EQ(PlanetLevel::EarnedTime(d), 200u);
  d.mass = next - 50;
  // With 50 missing the same rule would give 2000, so the cap decides.
  EXPECT_EQ(PlanetLevel::EarnedTime(d), 1000u) << "at most a second per unit";
  d.mass = next;
  // Nothing is missing, so the division has a zero divisor to avoid.
  EXPECT_EQ(PlanetLevel::EarnedTime(d), 0u);
  d.mass = 0;
  d.earningMass = 0;
  EXPECT_EQ(PlanetLevel::EarnedTime(d), 0u);
  d.earningMass = 5;
  d.level = GameDefine::Planet::maxLevel;
  // At the top level there is no next mass to earn toward, whatever was earned.
  EXPECT_EQ(PlanetLevel::EarnedTime(d), 0u);
}

}  // namespace
