#pragma once
#include <cstdint>

#include "model/PlanetType.h"

namespace GameDefine {
struct BasicPlanetDetail;
}
class PlanetSystem;

// The level tables of every body kind: mass, radius, level-up time and the worth of earned mass.
class PlanetLevel {
 public:
  static int GetNextLevelTime(const GameDefine::BasicPlanetDetail& detail);
  static int GetNextLevelTime(GameDefine::PlanetType type, int level);
  static std::uint64_t GetMass(GameDefine::PlanetType type, int level, bool needRandom = false);
  static float GetRadius(GameDefine::PlanetType type, int level);
  static float GetMaxRadius(GameDefine::PlanetType type);
  static std::uint64_t EarnedTime(const PlanetSystem& planet);
  static std::uint64_t EarnedTime(const GameDefine::BasicPlanetDetail& detail);
  static void Get(const GameDefine::BasicPlanetDetail&) {}
};
