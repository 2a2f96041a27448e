#include "simulation/OrbitControl.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/Node.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/os/Os.h"
#include "simulation/CameraLink.h"
#include "simulation/CircleOrbit.h"
#include "simulation/MoveOnOrbit.h"
#include "simulation/VirtualCenter.h"

void OrbitControl::Bind(CircleOrbit* sub, MoveOnOrbit* mover, VirtualCenter* center,
                        engine::gfx::LineRenderer* ellipseLine, engine::gfx::LineRenderer* linkLine) {
  subOrbit = sub;
  moving = mover;
  virtualCenter = center;
  display = ellipseLine;
  pointerLine = linkLine;
  if (moving) moving->orbit = this;
  basicOrbitLineWidth = display ? display->startWidth : 0.0f;
  basicPointerLineWidth = pointerLine ? pointerLine->startWidth : 0.0f;
}

void OrbitControl::Awake() {
  OnMessage("StartMove", &OrbitControl::StartMove);
  OnMessage("ShowOrbitLine", &OrbitControl::ShowOrbitLine);
}

int OrbitControl::NumberOfPlanet() const { return subOrbit ? subOrbit->NumberOfPlanet() : 0; }

float OrbitControl::OrbitRadius() const {
  return (subOrbit ? subOrbit->OrbitRadius() : 0.0f) + (parameter ? parameter->longDistance() : 0.0f);
}

glm::vec3 OrbitControl::OrbitRotation() const {
  if (!parameter) return glm::vec3(0.0f);
  return {static_cast<float>(parameter->inclination), static_cast<float>(parameter->rotation),
          -static_cast<float>(parameter->angle)};
}

void OrbitControl::StartMove(int angle) {
  if (angle < 0) angle = engine::Os::Get().random().Range(0, 360);
  moving->StartMoveOn(static_cast<float>(angle));
}

void OrbitControl::CreatOrbit() {
  orbit.ConfigEllipse(*parameter);
  ConfigOrbitAngle(OrbitRotation());
  ConfigPlanetPosition(0);
  UpdateOrbitParameter();
}

void OrbitControl::FinishedAddPlanet() {
  subOrbit->CalculateRadius();
  subOrbit->RepositionPlanet();
  parameter->orbitPlanetRadius = subOrbit->OrbitRadius();
  CreatOrbit();
}

PlanetSystem* OrbitControl::AddPlanet(PlanetSystem* planet) { return subOrbit->AddPlanet(planet); }

namespace {
thread_local OrbitControl::RevolutionBatch* g_batch = nullptr;
// Helper threads of a batch besides the building one (phones have a few fast cores).
constexpr unsigned kMaxRevolutionHelpers = 3;
}  // namespace

struct OrbitControl::RevolutionBatch::Work {
  struct Job {
    OrbitControl* orbit;
    RevolutionInputs inputs;
    Ellipse ellipse;
    GameDefine::OrbitParamenter record;  // speed and constant-speed time: all the stepping reads
  };
  std::mutex lock;
  std::condition_variable added;
  std::deque<Job> jobs;  // stays put as it grows, so a helper may step a job it took
  std::size_t taken = 0;
  bool closed = false;
  std::vector<std::thread> helpers;

  GameDefine::RevolutionSource Next(GameDefine::RevolutionJob& job, bool wait) {
    std::unique_lock<std::mutex> hold(lock);
    if (wait) added.wait(hold, [this] { return taken < jobs.size() || closed; });
    if (taken < jobs.size()) {
      Job& j = jobs[taken++];
      job = {&j.record, &j.ellipse};
      return GameDefine::RevolutionSource::Job;
    }
    return closed ? GameDefine::RevolutionSource::End : GameDefine::RevolutionSource::None;
  }

  void Step() {
    GameDefine::CalculateComplexRevolutions(
        [this](GameDefine::RevolutionJob& job, bool wait) { return Next(job, wait); });
  }
};

OrbitControl::RevolutionBatch::RevolutionBatch() : work_(std::make_unique<Work>()), outer_(g_batch) {
  g_batch = this;
}

void OrbitControl::RevolutionBatch::Add(OrbitControl* orbit) {
  Work::Job job{orbit, orbit->InputsNow(), orbit->orbit, {}};
  job.record.speed = orbit->parameter->speed;
  job.record.simpleRevolution = orbit->parameter->simpleRevolution;
  {
    std::lock_guard<std::mutex> hold(work_->lock);
    work_->jobs.push_back(std::move(job));
  }
  work_->added.notify_one();
  // Helpers start with the first orbits, one for every few, as far as the cores allow.
  const unsigned cores = std::thread::hardware_concurrency();
  const unsigned most = std::min(kMaxRevolutionHelpers, cores > 1 ? cores - 1 : 0u);
  if (work_->helpers.size() < most && work_->jobs.size() > 2 * work_->helpers.size())
    work_->helpers.emplace_back([w = work_.get()] { w->Step(); });
}

OrbitControl::RevolutionBatch::~RevolutionBatch() {
  g_batch = outer_;
  {
    std::lock_guard<std::mutex> hold(work_->lock);
    work_->closed = true;
  }
  work_->added.notify_all();
  // With all its helpers the building thread only waits, so its own time stays that of making
  // the nodes; with fewer cores it steps what they have not taken yet.
  if (work_->helpers.size() < kMaxRevolutionHelpers) work_->Step();
  for (std::thread& t : work_->helpers) t.join();
  // An orbit changed twice in the batch keeps the revolution of its last change.
  std::vector<Work::Job*> last;
  last.reserve(work_->jobs.size());
  for (auto it = work_->jobs.rbegin(); it != work_->jobs.rend(); ++it) last.push_back(&*it);
  std::stable_sort(last.begin(), last.end(), [](const Work::Job* a, const Work::Job* b) { return a->orbit < b->orbit; });
  last.erase(std::unique(last.begin(), last.end(), [](const Work::Job* a, const Work::Job* b) { return a->orbit == b->orbit; }),
             last.end());
  for (Work::Job* j : last) {
    j->orbit->parameter->complexRevolution = j->record.complexRevolution;
    j->orbit->KeepRevolution(j->inputs, j->ellipse);
  }
}

OrbitControl::RevolutionInputs OrbitControl::InputsNow() const {
  RevolutionInputs in;
  in.x = orbit.x;
  in.z = orbit.z;
  in.simpleRevolution = parameter->simpleRevolution;
  in.speed = parameter->speed;
  return in;
}

void OrbitControl::CalculateRevolution() {
  const RevolutionInputs in = InputsNow();
  Ellipse e = orbit;
  parameter->CalculateComplexRevolution(e);
  KeepRevolution(in, e);
}

void OrbitControl::KeepRevolution(RevolutionInputs in, const Ellipse& stepped) {
  in.result = parameter->complexRevolution;
  in.endAngle = stepped.currentAngle;
  in.valid = true;
  orbit.currentAngle = stepped.currentAngle;
  lastRevolution_ = in;
}

void OrbitControl::UpdateOrbitParameter() {
  parameter->orbitLength = orbit.Length(0);
  parameter->AdjustSpeed();
  parameter->CalculateSimpleRevolution();
  if (lastRevolution_.valid && lastRevolution_ == InputsNow() &&
      parameter->complexRevolution == lastRevolution_.result) {
    orbit.currentAngle = lastRevolution_.endAngle;
  } else if (g_batch) {
    g_batch->Add(this);
  } else {
    CalculateRevolution();
  }
  if (moving) moving->CalculateParameter();
}

void OrbitControl::ConfigOrbitAngle(const glm::vec3& rotation) {
  virtualCenter->Rotate(rotation);
  subOrbit->ConfigOrbitAngle(OrbitRotation());
}

void OrbitControl::ChangeOrbitAngle() {
  ConfigOrbitAngle(OrbitRotation());
  DrawOrbit();
  ConfigPlanetPosition(0);
  subOrbit->ConfigOrbitAngle(OrbitRotation());
}

void OrbitControl::ChangeOrbitSize() {
  orbit.ConfigEllipse(*parameter);
  DrawOrbit();
  ConfigPlanetPosition(0);
}

void OrbitControl::MainOrbitChangeRadius() {
  orbit.ConfigEllipse(*parameter);
  ConfigPlanetPosition(0);
  UpdateOrbitParameter();
  if (display && display->node()->activeSelf()) DrawOrbit();
}

void OrbitControl::SubOrbitChangeRadius() {
  subOrbit->CalculateRadius();
  subOrbit->RepositionPlanet();
  parameter->orbitPlanetRadius = subOrbit->OrbitRadius();
  orbit.ConfigEllipse(*parameter);
  ConfigPlanetPosition(0);
  UpdateOrbitParameter();
  ReDrawLine();
}

glm::vec3 OrbitControl::GetPlanetPosition(float angle) {
  return virtualCenter->ConfigRefPoint(orbit.Point(angle))->GetRefPosition();
}

glm::vec3 OrbitControl::GetOrbitCenter() const { return virtualCenter->node()->Position(); }

glm::vec3 OrbitControl::ConfigPlanetPosition(float angle) {
  if (angle < 0) angle = static_cast<float>(engine::Os::Get().random().Range(0, 360));
  subOrbit->node()->SetPosition(GetPlanetPosition(angle));
  DrawLinkingLine();
  return subOrbit->node()->Position();
}

void OrbitControl::DrawOrbit() {
  if (!display || !parameter) return;
  orbit.ConfigEllipse(parameter->ellipse());
  const glm::vec3 origin = node()->Position();
  std::vector<glm::vec3> points;
  points.reserve(360);
  for (int i = 0; i < 360; ++i) points.push_back(GetPlanetPosition(static_cast<float>(i)) - origin);
  display->useWorldSpace = false;
  display->loop = true;
  display->SetPositions(std::move(points));
  UpdateLineSize();
}

void OrbitControl::DrawLinkingLine() {
  if (!showLinkingLine || !pointerLine) return;
  const glm::vec3 centre = node()->Position();
  std::vector<glm::vec3> points{subOrbit->node()->Position(), centre,
                                showProjectLine ? GetPlanetPosition(180) : centre};
  pointerLine->useWorldSpace = true;
  pointerLine->SetPositions(std::move(points));
}

void OrbitControl::ReDrawLine() {
  if (display && display->node()->activeSelf()) DrawOrbit();
  subOrbit->ReDrawOrbitLine();
  if (pointerLine && pointerLine->node()->activeSelf()) DrawLinkingLine();
}

void OrbitControl::ShowOrbitLine(bool state) {
  if (!display) return;
  if (state) DrawOrbit();
  display->node()->SetActive(state);
}

void OrbitControl::ShowLinkingLine(bool state) {
  showLinkingLine = state;
  if (pointerLine) pointerLine->node()->SetActive(state);
  if (state) DrawLinkingLine();
}

void OrbitControl::ChangeLineColor(const engine::Color& color) {
  if (!display) return;
  display->startColor = color;
  display->endColor = color;
}

void OrbitControl::UpdateLineSize() {
  const float ratio = CameraLink::CamRatio();
  if (display) display->startWidth = basicOrbitLineWidth / ratio;
  if (pointerLine) pointerLine->startWidth = basicPointerLineWidth / ratio;
  if (subOrbit) subOrbit->UpdateLineSize();
}
