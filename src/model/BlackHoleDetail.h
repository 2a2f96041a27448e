/*
 * Extends PlanetDetail by one field and takes over its constructors.
 */
#pragma once
#include "model/PlanetDetail.h"

namespace GameDefine {

struct BlackHoleDetail : PlanetDetail {
  using PlanetDetail::PlanetDetail;

  float imageSize = 0;
};

}  // namespace GameDefine
