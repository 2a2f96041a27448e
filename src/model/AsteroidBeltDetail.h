/*
 * Plain data held by value, so a copied belt shares nothing with its source.
 */
#pragma once
#include <cstdint>

#include "model/Axis.h"

namespace GameDefine {

struct AsteroidBeltDetail {
  bool isSolarAsteroid = false;
  std::int32_t amount = 0;
  float radius = 0;
  Axis axis;
  float selfRotateSpeed = 0;
};

}  // namespace GameDefine
