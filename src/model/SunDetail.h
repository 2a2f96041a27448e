#pragma once
#include <cstdint>

#include "model/PlanetColor.h"
#include "model/PlanetDetail.h"

namespace GameDefine {

// A star; color is a preset palette index, -1 for the three custom colours.
struct SunDetail : PlanetDetail {
  using PlanetDetail::PlanetDetail;

  std::int32_t color = 0;
  PlanetColor mainColor;
  PlanetColor subColor;
  PlanetColor effectColor;
};

}  // namespace GameDefine
