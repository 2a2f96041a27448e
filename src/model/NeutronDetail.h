/*
 * Extends PlanetDetail with a beam's length, zero by default, and its colour.
 */
#pragma once
#include "model/PlanetColor.h"
#include "model/PlanetDetail.h"

namespace GameDefine {

struct NeutronDetail : PlanetDetail {
  using PlanetDetail::PlanetDetail;

  float beamLength = 0;
  PlanetColor beamColor;
};

}  // namespace GameDefine
