#pragma once
#include <cstdint>

#include "model/PlanetDetail.h"

namespace GameDefine {

// A seed body growing in a room; targetType holds a PlanetType value as a plain integer.
struct InitialPlanetDetail : PlanetDetail {
  using PlanetDetail::PlanetDetail;

  std::int32_t targetType = 0;
  std::int32_t targetMass = 0;
  std::int32_t remainMass = 0;
  std::int32_t absorbedMass = 0;
  std::int32_t displayMass = 0;
};

}  // namespace GameDefine
