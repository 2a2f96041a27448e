/*
 * Plain data record that adds a texture number, colours, brightness and emission values to
 * PlanetDetail, whose constructors it reuses.
 */
#pragma once
#include <cstdint>

#include "model/PlanetColor.h"
#include "model/PlanetDetail.h"

namespace GameDefine {

struct GasPlanetDetail : PlanetDetail {
  using PlanetDetail::PlanetDetail;

  std::int32_t textureNumber = 0;
  PlanetColor mainColor;
  PlanetColor groundColor;
  float mainColorScale = 0;
  float brightness = 0;
  PlanetColor emissionColor;
  float emissionLevel = 0;
};

}  // namespace GameDefine
