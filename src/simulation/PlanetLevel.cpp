/*
 * Holds the growth curves of bodies: the time to the next level, and the mass and radius at a
 * given level, by type. EarnedTime combines them, turning mass being earned into growth time
 * through the gap to the next level's mass. The functions keep no state, so apart from the random
 * mass the same arguments give the same answer.
 */
#include "simulation/PlanetLevel.h"

#include <algorithm>

#include "model/BasicPlanetDetail.h"
#include "model/Planet.h"
#include "simulation/PlanetSystem.h"

using GameDefine::PlanetType;
using Planet = GameDefine::Planet;

int PlanetLevel::GetNextLevelTime(const GameDefine::BasicPlanetDetail& detail) {
  return GetNextLevelTime(detail.type, detail.level);
}

// The level is clamped and the sum done in long long before the cap. A sun at level 50 needs 50 *
// 100 + 800 = 5800; one at 95 would reach 14575 and is cut to 14400.
int PlanetLevel::GetNextLevelTime(PlanetType type, int level) {
  const long long L = std::clamp(level, 0, Planet::maxLevel);
  auto capped = [](long long v, long long cap) { return static_cast<int>(std::min(v, cap)); };
  switch (type) {
    case PlanetType::sun: return capped(L * (L + 50) + 800, 14400);
    case PlanetType::gas: return capped(L * (L + 20) + 600, 10800);
    case PlanetType::rock: return capped(L * (L + 10) + 450, 7200);
    case PlanetType::neutron: return capped(L * (L + 70) + 5800, 18000);
    case PlanetType::blackhole: return capped(L * (L + 1000) + 5300, 21600);
    default: return 300;
  }
}

std::uint64_t PlanetLevel::GetMass(PlanetType type, int level, bool needRandom) {
  // Levels below 0 would wrap around in unsigned arithmetic; they count as 0.
  const std::uint64_t L = static_cast<std::uint64_t>(std::max(level, 0));
  std::uint64_t v = 0;
  switch (type) {
    case PlanetType::sun: {
      // Level 0 gives 18000 and level 1 gives 18070 * 2 + 3140 = 39280. The two steps below add to
      // this curve, so high levels grow faster: level 51 gains 2525 more.
      v = (70 * L * L + 18000) * (L + 1) + 3140 * L;
      if (L >= 51) v += 2225 * (L - 50) * (L - 50) + 300;
      if (L >= 81) {
        const std::uint64_t t = L - 80;
        v += t * (t * (100 * t + 37) + 720);
      }
      break;
    }
    case PlanetType::gas:
      // The branches also keep the unsigned subtractions from wrapping, as L - 5 and L - 90 are
      // reached only with a larger L. At L = 5 the first two formulas agree on 61000.
      if (L <= 5) v = 10200 * L + 10000;
      else if (L <= 150) v = 10200 * L + 10000 + 8 * (L - 5) * (L - 5);
      else v = 10200 * L + 10260 + (L - 90) * (60 * (L - 90) + 114);
      break;
    case PlanetType::rock:
      if (L <= 5) v = 5100 * L + 5000;
      else if (L <= 120) v = 5100 * L + 5000 + 5 * (L - 5) * (L - 5);
      else v = 5100 * L + 5100 + (L - 100) * (30 * (L - 100) + 661);
      break;
    case PlanetType::neutron: v = (1000 * L * L + 1000000) * (L + 1) + 100 * L * L; break;
    case PlanetType::blackhole: v = (10000 * L * L + 4000000) * (L + 1) + 1000 * L * L; break;
    case PlanetType::subPlanet: v = 800 * (L + 1); break;
    default: v = 0; break;
  }
  // The cap below applies to the exact mass only; here the uncapped value goes to
  // Planet::GetRandomMass. Comparisons between levels need the exact form, as in EarnedTime.
  if (needRandom) return Planet::GetRandomMass(v);
  return std::min(v, Planet::maxMass);
}

// Grows in a straight line up to a cap: a neutron star starts at 0.1 and reaches its 0.3 at level
// 20.
float PlanetLevel::GetRadius(PlanetType type, int level) {
  const float x = static_cast<float>(level);
  switch (type) {
    case PlanetType::sun: return std::min(1.5f + 0.12f * x, 40.0f);
    case PlanetType::gas: return std::min(1.0f + 0.08f * x, 10.0f);
    case PlanetType::rock: return std::min(0.75f + 0.03f * x, 5.0f);
    case PlanetType::neutron: return std::min(0.1f + 0.01f * x, 0.3f);
    case PlanetType::blackhole: return std::min(0.2f + 0.01f * x, 0.5f);
    default: return 1.0f;
  }
}

// Repeats the caps of GetRadius, so change both together.
float PlanetLevel::GetMaxRadius(PlanetType type) {
  switch (type) {
    case PlanetType::sun: return 40;
    case PlanetType::gas: return 10;
    case PlanetType::rock: return 5;
    case PlanetType::neutron: return 0.3f;
    case PlanetType::blackhole: return 0.5f;
    default: return 1;
  }
}

std::uint64_t PlanetLevel::EarnedTime(const PlanetSystem& planet) { return EarnedTime(*planet.detail()); }

std::uint64_t PlanetLevel::EarnedTime(const GameDefine::BasicPlanetDetail& d) {
  if (d.earningMass == 0 || d.level >= Planet::maxLevel) return 0;
  const std::uint64_t next = GetMass(d.type, d.level + 1, false);
  // Besides ending the case where nothing is missing, this keeps the unsigned next - d.mass below
  // above zero.
  if (d.mass >= next) return 0;
  const std::int64_t T = d.growtime ? d.growtime->totalRequiredTime() : 0;
  if (T <= 0) return 0;
  // Each unit of mass is worth its share of the level's time, but at most 1. With 1000 missing and
  // T = 500, earning 100 gives 50; with T = 5000 the limit applies and it gives 100. Fractions are
  // dropped.
  const double perUnit = std::min(1.0, static_cast<double>(T) / static_cast<double>(next - d.mass));
  return static_cast<std::uint64_t>(static_cast<double>(d.earningMass) * perUnit);
}
