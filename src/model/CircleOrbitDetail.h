#pragma once
#include <memory>
#include <vector>

#include "model/Axis.h"
#include "model/PlanetDetail.h"

namespace GameDefine {

// A ring of bodies turning about a common centre; planets hold concrete body records.
struct CircleOrbitDetail {
  float selfRotateSpeed = 0;
  float radius = 0;
  Axis axis;
  std::vector<std::shared_ptr<PlanetDetail>> planets;
};

}  // namespace GameDefine
