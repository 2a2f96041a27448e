#include "model/OrbitParamenter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <glm/geometric.hpp>

#include "model/DegreeAngle.h"
#include "model/Ellipse.h"

namespace GameDefine {

namespace {
constexpr float kFrameStep = 0.033333335f;
// A revolution longer than this many steps is treated as a still orbit (30 steps per second
// over the growth timer's longest time); it also ends the loop on degenerate records from a file.
constexpr long long kMaxSteps = 30LL * 10000000LL;
}  // namespace

float OrbitParamenter::basicRadius() const { return solarCenterRadius + orbitPlanetRadius; }

float OrbitParamenter::longDistance() const { return basicRadius() + static_cast<float>(radius); }

float OrbitParamenter::shortDistance() const {
  const float a = longDistance();
  const float t = std::clamp(static_cast<float>(distortion) / 100.0f, 0.0f, 1.0f);
  const float q = a + (basicRadius() - a) * t;
  return std::sqrt(q * 2.0f * a - q * q);
}

glm::vec3 OrbitParamenter::ellipse() const { return {longDistance(), 0.0f, shortDistance()}; }

void OrbitParamenter::AdjustSpeed() {
  const float limit = std::nearbyint(orbitLength * 1000.0f);
  // A limit beyond the int range (or NaN) cannot lower the speed.
  if (!(limit < static_cast<float>(std::numeric_limits<std::int32_t>::max()))) return;
  speed = std::min(speed, static_cast<std::int32_t>(limit));
}

void OrbitParamenter::CalculateSimpleRevolution() {
  if (speed <= 0) {
    simpleRevolution = 0;
    return;
  }
  simpleRevolution = orbitLength / static_cast<float>(speed) * 1000.0f;
}

namespace {

// The unit point of the ellipse at angle (degrees): the cosine and sine VirtualPointAt scales.
struct Unit {
  float c, s;
};
inline Unit UnitAt(float angle) {
  const float rad = glm::radians(angle);
  return {std::cos(rad), std::sin(rad)};
}

// One variable-speed revolution being stepped. The ellipse is left at the last angle the loop
// asked for, and the count is that of the plain loop: a point of the ellipse every step, the
// same float operations in the same order (the ellipse's points lie in y = 0, so the chord's y
// term adds a zero to a square and is left out).
class Revolution {
 public:
  Revolution(OrbitParamenter& record, Ellipse& orbit, const RevolutionJob& job = {})
      : record_(&record), orbit_(&orbit), job_(job) {
    if (record.speed <= 0) {
      record.complexRevolution = 0;
      done_ = true;
      return;
    }
    x_ = orbit.x;
    z_ = orbit.z;
    ox_ = orbit.offset.x;
    oz_ = orbit.offset.z;
    oy2_ = orbit.offset.y * orbit.offset.y;
    Place(UnitAt(0));
    const float d0 = DistanceFromFocus();
    d0x3_ = 3.0f * d0;
    step_ = 360.0f / record.simpleRevolution * kFrameStep;
    k_ = static_cast<float>(record.speed) / 1000.0f * kFrameStep * 0.2f;
  }

  bool done() const { return done_; }
  bool cancelled() const { return job_.cancelled && job_.cancelled->load(std::memory_order_relaxed); }
  const RevolutionJob& job() const { return job_; }

  // The angle whose point the next step measures its chord to.
  float NextAngle() const { return angle_ + step_; }
  // The angle the ring stands at (whose point Place wants after a step that did not finish).
  float angle() const { return angle_; }

  // One step, given the unit point at NextAngle(); on the last one the results go to the record
  // and the ellipse.
  void Advance(Unit next) {
    const float r = DistanceFromFocus();
    lastAsked_ = angle_ + step_;
    const float nx = x_ * next.c, nz = z_ * next.s;
    const float travel = k_ * (d0x3_ / r + 2.0f);
    const float dx = nx - px_, dz = nz - pz_;
    const float chord = std::sqrt(dx * dx + dz * dz);
    const float advanced = angle_ + step_ * travel / chord;
    // A degenerate ellipse or speed makes no progress: report a still orbit rather than hang.
    if (!std::isfinite(advanced) || !(advanced > angle_) || steps_ >= kMaxSteps) {
      Finish(0);
      return;
    }
    angle_ = advanced;
    if (angle_ >= 360.0f) {
      Finish(static_cast<float>(steps_) * kFrameStep);
      return;
    }
    lastAsked_ = angle_;
    ++steps_;
  }
  // The unit point at angle(), the start of the next step.
  void Place(Unit at) {
    px_ = x_ * at.c;
    pz_ = z_ * at.s;
  }

  void Step() {
    Advance(UnitAt(NextAngle()));
    if (!done_) Place(UnitAt(angle_));
  }

 private:
  float DistanceFromFocus() const {
    const float dx = px_ - ox_, dz = pz_ - oz_;
    return std::sqrt(dx * dx + oy2_ + dz * dz);
  }
  void Finish(float revolution) {
    orbit_->currentAngle = DegreeAngle::normalize(lastAsked_);
    record_->complexRevolution = revolution;
    done_ = true;
  }

  OrbitParamenter* record_;
  Ellipse* orbit_;
  RevolutionJob job_;
  float x_ = 0, z_ = 0, ox_ = 0, oz_ = 0, oy2_ = 0;
  float px_ = 0, pz_ = 0;  // the point at angle_, relative to the centre
  float d0x3_ = 0;
  float step_ = 0;
  float k_ = 0;
  float angle_ = 0;
  float lastAsked_ = 0;
  long long steps_ = 1;
  bool done_ = false;
};

}  // namespace

void OrbitParamenter::CalculateComplexRevolution(Ellipse& orbit) {
  Revolution revolution(*this, orbit);
  while (!revolution.done()) revolution.Step();
}

void CalculateComplexRevolutions(const std::function<RevolutionSource(RevolutionJob&, bool wait)>& next,
                                 const std::function<void(const RevolutionJob&, bool finished)>& done) {
  // Each step waits on its sines and roots. The lanes' sines are asked for one after the other,
  // then their steps, then the sines of their new angles: none of these waits on another, so
  // the waits overlap.
  constexpr int kLanes = 4;
  // While some are running, empty lanes ask for new jobs only now and then (asking may lock).
  constexpr unsigned kAskEvery = 256;
  std::optional<Revolution> lanes[kLanes];
  int running = 0;
  bool more = true;
  auto fill = [&] {
    for (auto& lane : lanes) {
      while (!lane) {
        RevolutionJob job;
        const RevolutionSource got = next(job, running == 0);
        if (got == RevolutionSource::End) more = false;
        if (got != RevolutionSource::Job) return;
        lane.emplace(*job.record, *job.orbit, job);
        if (lane->done()) {
          if (done) done(job, true);
          lane.reset();
        } else {
          ++running;
        }
      }
    }
  };
  auto end = [&](std::optional<Revolution>& lane, bool finished) {
    if (done) done(lane->job(), finished);
    lane.reset();
    --running;
  };
  Unit at[kLanes];
  for (unsigned round = 0;; ++round) {
    if (more && running < kLanes && (running == 0 || round % kAskEvery == 0)) fill();
    if (running == 0) {
      if (!more) return;
      continue;
    }
    for (auto& lane : lanes)
      if (lane && lane->cancelled()) end(lane, false);
    for (int i = 0; i < kLanes; ++i)
      if (lanes[i]) at[i] = UnitAt(lanes[i]->NextAngle());
    for (int i = 0; i < kLanes; ++i) {
      if (!lanes[i]) continue;
      lanes[i]->Advance(at[i]);
      if (lanes[i]->done()) end(lanes[i], true);
    }
    for (int i = 0; i < kLanes; ++i)
      if (lanes[i]) at[i] = UnitAt(lanes[i]->angle());
    for (int i = 0; i < kLanes; ++i)
      if (lanes[i]) lanes[i]->Place(at[i]);
  }
}

}  // namespace GameDefine
