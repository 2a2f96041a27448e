#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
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

// An orbit's record and a copy of its ellipse, for working out several revolutions together.
// A job whose cancelled flag is raised is dropped part way, its record and ellipse left as they
// are; tag is the caller's own.
struct RevolutionJob {
  OrbitParamenter* record = nullptr;
  Ellipse* orbit = nullptr;
  const std::atomic<bool>* cancelled = nullptr;
  void* tag = nullptr;
};

enum class RevolutionSource { Job, None, End };  // a job handed out, none just now, no more

// CalculateComplexRevolution for each job next(job, wait) hands out, a few at a time on the
// calling thread, until it answers End; every result is bit for bit that of its own call. next
// may answer None only when wait is false (other jobs are still being stepped). done, if given,
// hears of each job once it is finished (true) or dropped (false).
void CalculateComplexRevolutions(const std::function<RevolutionSource(RevolutionJob&, bool wait)>& next,
                                 const std::function<void(const RevolutionJob&, bool finished)>& done = {});

}  // namespace GameDefine
