#pragma once
#include <memory>
#include <vector>

#include "model/AsteroidBeltDetail.h"
#include "model/BasicPlanetDetail.h"
#include "model/RingDetail.h"
#include "model/SubPlanetDetail.h"

namespace GameDefine {

// A planet or star with its attachments; base of every concrete body record but satellites.
struct PlanetDetail : BasicPlanetDetail {
  using BasicPlanetDetail::BasicPlanetDetail;

  std::vector<std::shared_ptr<SubPlanetDetail>> subPlanet;
  std::vector<std::shared_ptr<RingDetail>> rings;
  std::vector<std::shared_ptr<AsteroidBeltDetail>> asteroids;
};

}  // namespace GameDefine
