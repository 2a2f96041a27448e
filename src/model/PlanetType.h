#pragma once
#include <cstdint>

namespace GameDefine {

// Kind of body; stored as a 32-bit signed integer.
enum class PlanetType : std::int32_t {
  initialPlanet = 0,
  sun = 1,
  gas = 2,
  rock = 3,
  neutron = 4,
  blackhole = 5,
  subPlanet = 6,
  comet = 7,
};

}  // namespace GameDefine
