#pragma once
#include <memory>
#include <vector>

#include "model/AsteroidBeltDetail.h"
#include "model/CircleOrbitDetail.h"
#include "model/OrbitParamenter.h"

namespace GameDefine {

// A whole solar system: root record of a slot file.
struct SolarParameter {
  std::shared_ptr<CircleOrbitDetail> mainOrbit = std::make_shared<CircleOrbitDetail>();
  std::vector<std::shared_ptr<OrbitParamenter>> otherOrbits;
  std::vector<std::shared_ptr<AsteroidBeltDetail>> asteroids;
};

}  // namespace GameDefine
