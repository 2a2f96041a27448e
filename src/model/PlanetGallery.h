/*
 * Holds the gallery's bodies by shared pointer; a null entry still counts in NumberOfPlanet, while
 * HasStar skips it and accepts only PlanetType::sun.
 */
#pragma once
#include <memory>
#include <vector>

#include "model/PlanetDetail.h"

namespace GameDefine {

// Root record of the gallery file.
struct PlanetGallery {
  std::vector<std::shared_ptr<PlanetDetail>> planets;

  int NumberOfPlanet() const { return static_cast<int>(planets.size()); }
  bool HasStar() const {
    for (const auto& p : planets)
      if (p && p->type == PlanetType::sun) return true;
    return false;
  }
};

}  // namespace GameDefine
