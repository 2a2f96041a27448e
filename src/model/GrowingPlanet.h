#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "model/InitialPlanetDetail.h"

namespace GameDefine {

// Root record of the growing-room file. Both members are absent until the rooms write them.
struct GrowingPlanet {
  std::optional<std::vector<bool>> roomState;
  std::optional<std::vector<std::shared_ptr<InitialPlanetDetail>>> detail;
};

}  // namespace GameDefine
