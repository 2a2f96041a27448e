/*
 * Plain record of a ring's axis, its two colours and two factors that start at zero.
 */
#pragma once
#include "model/Axis.h"
#include "model/PlanetColor.h"

namespace GameDefine {

struct RingDetail {
  Axis axis;
  PlanetColor mainColor;
  PlanetColor groundColor;
  float mainColorScale = 0;
  float brightness = 0;
};

}  // namespace GameDefine
