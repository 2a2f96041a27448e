#pragma once
#include <cstdint>
#include <memory>

#include "model/Axis.h"
#include "model/GrowTime.h"
#include "model/PlanetType.h"

namespace GameDefine {

// Base of every body record. Polymorphic so that lists of bodies keep the concrete record.
struct BasicPlanetDetail {
  // For the save reader, which sets the timer itself (from its own blocks).
  struct WithoutTimer {};

  BasicPlanetDetail() = default;
  explicit BasicPlanetDetail(WithoutTimer) : growtime() {}
  virtual ~BasicPlanetDetail() = default;

  PlanetType type = PlanetType::initialPlanet;
  float radius = 0;
  Axis axis;
  float selfRotateSpeed = 0;
  std::int32_t level = 0;
  bool fixedRadius = false;
  std::uint64_t mass = 0;
  std::uint64_t HP = 0;
  std::uint64_t earningMass = 0;
  std::int32_t lifeformLevel = 0;
  std::shared_ptr<GrowTime> growtime = std::make_shared<GrowTime>();
};

}  // namespace GameDefine
