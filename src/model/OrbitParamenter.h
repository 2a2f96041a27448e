#pragma once
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "model/CircleOrbitDetail.h"
#include "model/Direction.h"

class Ellipse;

namespace GameDefine {

// An elliptical orbit around the centre of a system, along which one ring of bodies travels.
// A new record has every member zero or absent, direction included.
struct OrbitParamenter {
  std::shared_ptr<CircleOrbitDetail> subOrbit;
  Direction direction = Direction{0};
  std::int32_t speed = 0;
  float solarCenterRadius = 0;
  float orbitPlanetRadius = 0;
  std::int32_t radius = 0;
  std::int32_t distortion = 0;
  std::int32_t rotation = 0;
  std::int32_t inclination = 0;
  std::int32_t angle = 0;
  float orbitLength = 0;
  bool _isComplexSpeed = false;
  float simpleRevolution = 0;
  float complexRevolution = 0;

  // Derived lengths of the orbit ellipse.
  float basicRadius() const;    // where the travelling ring would touch the central ring
  float longDistance() const;   // semi-major axis a
  float shortDistance() const;  // semi-minor axis b
  glm::vec3 ellipse() const;    // (a, 0, b)

  // Speed operations; the Ellipse must have been configured from this record first.
  void AdjustSpeed();
  void CalculateSimpleRevolution();
  void CalculateComplexRevolution(Ellipse& orbit);
  float revolution() const { return isComplexSpeed() ? complexRevolution : simpleRevolution; }
  bool isComplexSpeed() const { return distortion != 0 && _isComplexSpeed; }
  void isComplexSpeed(bool value) { _isComplexSpeed = value; }
};

}  // namespace GameDefine
