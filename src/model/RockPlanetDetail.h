/*
 * Extends PlanetDetail with surface and emission colours, texture and mask numbers and scalar
 * settings; the numbers declared here start at zero, and the constructors are inherited.
 */
#pragma once
#include <cstdint>

#include "model/PlanetColor.h"
#include "model/PlanetDetail.h"

namespace GameDefine {

struct RockPlanetDetail : PlanetDetail {
  using PlanetDetail::PlanetDetail;

  std::int32_t aplhaMaskNumber = 0;
  float mainBodysize = 0;
  PlanetColor mainColor;
  PlanetColor groundColor;
  float mainColorShift = 0;
  std::int32_t textureNumber = 0;
  PlanetColor emissionColor;
  PlanetColor emissionDeepColor;
  float emissionLevel = 0;
};

}  // namespace GameDefine
