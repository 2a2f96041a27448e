#pragma once
#include "model/Axis.h"
#include "model/BasicPlanetDetail.h"
#include "model/PlanetColor.h"

namespace GameDefine {

// A satellite: a body without satellites, rings or belts of its own.
struct SubPlanetDetail : BasicPlanetDetail {
  using BasicPlanetDetail::BasicPlanetDetail;

  PlanetColor mainColor;
  float orbitRotateSpeed = 0;
  float orbitRadius = 0;
  Axis orbitAxis;
};

}  // namespace GameDefine
