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

// One variable-speed revolution being stepped. The ellipse is left at the last angle the loop
// asked for, and the count is that of the plain loop: a point of the ellipse every step.
class Revolution {
 public:
  Revolution(OrbitParamenter& record, Ellipse& orbit, const RevolutionJob& job = {})
      : record_(&record), orbit_(&orbit), job_(job) {
    if (record.speed <= 0) {
      record.complexRevolution = 0;
      done_ = true;
      return;
    }
    offset_ = orbit.offset;
    prev_ = orbit.VirtualPointAt(0);
    d0_ = glm::distance(offset_, prev_);
    step_ = 360.0f / record.simpleRevolution * kFrameStep;
    k_ = static_cast<float>(record.speed) / 1000.0f * kFrameStep * 0.2f;
  }

  bool done() const { return done_; }
  bool cancelled() const { return job_.cancelled && job_.cancelled->load(std::memory_order_relaxed); }
  const RevolutionJob& job() const { return job_; }

  // One step; on the last one the results go to the record and the ellipse.
  void Step() {
    const float r = glm::distance(offset_, prev_);
    lastAsked_ = angle_ + step_;
    const glm::vec3 next = orbit_->VirtualPointAt(lastAsked_);
    const float travel = k_ * (3.0f * d0_ / r + 2.0f);
    const float advanced = angle_ + step_ * travel / glm::distance(prev_, next);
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
    prev_ = orbit_->VirtualPointAt(angle_);
    lastAsked_ = angle_;
    ++steps_;
  }

 private:
  void Finish(float revolution) {
    orbit_->currentAngle = DegreeAngle::normalize(lastAsked_);
    record_->complexRevolution = revolution;
    done_ = true;
  }

  OrbitParamenter* record_;
  Ellipse* orbit_;
  RevolutionJob job_;
  glm::vec3 offset_{0.0f};
  glm::vec3 prev_{0.0f};
  float d0_ = 0;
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
  // Each step waits on its own sines and roots; a few revolutions stepped in turn fill that wait
  // with the others' work.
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
  for (unsigned round = 0;; ++round) {
    if (more && running < kLanes && (running == 0 || round % kAskEvery == 0)) fill();
    if (running == 0) {
      if (!more) return;
      continue;
    }
    for (auto& lane : lanes) {
      if (!lane) continue;
      const bool dropped = lane->cancelled();
      if (!dropped) lane->Step();
      if (dropped || lane->done()) {
        if (done) done(lane->job(), !dropped);
        lane.reset();
        --running;
      }
    }
  }
}

}  // namespace GameDefine
