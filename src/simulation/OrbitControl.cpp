/*
 * Keeps an elliptical orbit, its record, the ring of bodies on it and its two lines in step. A
 * changed record goes into the ellipse fit, then into the placing of the ring through the virtual
 * centre, and then into UpdateOrbitParameter, which works out length, speed and revolutions and
 * refreshes the mover. The variable-speed revolution is slow to step, so inside a RevolutionBatch
 * it goes to a pool of helper threads as copies, and SettleRevolution later brings the result back
 * on the owner's thread. The pool's lock guards its queue and the job states. Bind must come
 * first, since many methods follow the bound pointers unchecked.
 */
#include "simulation/OrbitControl.h"

#include <algorithm>
#include <atomic>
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

// The widths captured here are the base that UpdateLineSize scales from, so bind while the lines
// still have their template widths.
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

// The record's angle is negated: inclination 10, rotation 20 and angle 30 give (10, 20, -30).
glm::vec3 OrbitControl::OrbitRotation() const {
  if (!parameter) return glm::vec3(0.0f);
  return {static_cast<float>(parameter->inclination), static_cast<float>(parameter->rotation),
          -static_cast<float>(parameter->angle)};
}

// A negative angle, the default, asks for a random whole degree from 0 to 359.
void OrbitControl::StartMove(int angle) {
  if (angle < 0) angle = engine::Os::Get().random().Range(0, 360);
  moving->StartMoveOn(static_cast<float>(angle));
}

// The order matters: placing the ring reads both the fitted ellipse and the rotated centre, and
// the timing reads the ellipse's length and axes.
void OrbitControl::CreatOrbit() {
  orbit.ConfigEllipse(*parameter);
  ConfigOrbitAngle(OrbitRotation());
  ConfigPlanetPosition(0);
  UpdateOrbitParameter();
}

// The ring's new radius has to be in the record before CreatOrbit fits the ellipse from that
// record.
void OrbitControl::FinishedAddPlanet() {
  subOrbit->CalculateRadius();
  subOrbit->RepositionPlanet();
  parameter->orbitPlanetRadius = subOrbit->OrbitRadius();
  CreatOrbit();
}

PlanetSystem* OrbitControl::AddPlanet(PlanetSystem* planet) { return subOrbit->AddPlanet(planet); }

// Owner and pool each hold a share, so either may let go first without freeing what the other
// still uses.
struct OrbitControl::PendingRevolution {
  RevolutionInputs inputs;
  Ellipse ellipse;  // stepped by a helper, or by the owner if none has begun it
  float angleBefore = 0;  // the orbit's ellipse angle when it was handed over
  GameDefine::OrbitParamenter record;  // speed and constant-speed time: all the stepping reads
  // Atomic because the owner sets it without the pool's lock, possibly while a helper is stepping.
  std::atomic<bool> cancelled{false};
  enum class State { Queued, Running, Done } state = State::Queued;  // under the pool's lock
};

namespace {
// The innermost batch on this thread; being thread_local, it leaves orbits updated on other
// threads unaffected.
thread_local OrbitControl::RevolutionBatch* g_batch = nullptr;
// Helper threads besides the building one (phones have a few fast cores).
constexpr unsigned kMaxRevolutionHelpers = 3;

// The helpers live as long as the program, so a revolution may outlast the batch, the system
// and the screen that asked for it; they only ever touch the copies in a PendingRevolution.
class RevolutionPool {
  using Pending = OrbitControl::PendingRevolution;

 public:
  static RevolutionPool& Get() {
    static RevolutionPool pool;
    return pool;
  }

  bool HasHelpers() const { return most_ > 0; }

  void Add(std::shared_ptr<Pending> p) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      queue_.push_back(std::move(p));
      // Helpers start on demand, one for each Add until most_ is reached. A new helper blocks on
      // the lock until this scope ends, then finds the entry.
      if (helpers_.size() < most_) helpers_.emplace_back([this] { Run(); });
    }
    added_.notify_one();
  }

  // On the owner's thread: a revolution no helper has begun is stepped here rather than waited for.
  void Await(Pending& p) {
    std::unique_lock<std::mutex> hold(lock_);
    if (p.state == Pending::State::Queued) {
      // Claiming it under the lock keeps helpers away: the entry is still in queue_, but Next
      // skips whatever is no longer Queued. The stepping itself then runs unlocked, so the helpers
      // aren't held up.
      p.state = Pending::State::Running;
      hold.unlock();
      p.record.CalculateComplexRevolution(p.ellipse);
      hold.lock();
      p.state = Pending::State::Done;
      return;
    }
    // All owners share this condition, so a wake may be for another orbit's revolution; the
    // predicate sorts that out.
    finished_.wait(hold, [&p] { return p.state == Pending::State::Done; });
  }

  // stopping_ is set under the lock so that a helper about to sleep can't miss it. The joins must
  // finish before the members go, because helpers use the lock and queue, and destroying a
  // joinable std::thread ends the program.
  ~RevolutionPool() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
      for (auto& p : queue_) p->cancelled = true;
      for (auto& p : running_) p->cancelled = true;
    }
    added_.notify_all();
    for (std::thread& t : helpers_) t.join();
  }

 private:
  RevolutionPool() {
    const unsigned cores = std::thread::hardware_concurrency();
    // Leaves one core for the building thread: 2 cores give 1 helper and 8 give 3. With 1 core, or
    // 0 when the count is unknown, there are none and orbits step their revolutions themselves.
    most_ = std::min(kMaxRevolutionHelpers, cores > 1 ? cores - 1 : 0u);
  }

  void Run() {
    GameDefine::CalculateComplexRevolutions(
        [this](GameDefine::RevolutionJob& job, bool wait) { return Next(job, wait); },
        [this](const GameDefine::RevolutionJob& job, bool) { Finished(static_cast<Pending*>(job.tag)); });
  }

  // With wait set, this sleeps until there is work or the pool stops; without it, an empty queue
  // returns None at once. Stopping wins over queued work. If the queue held nothing but skipped
  // entries, a waiting call goes back to sleep.
  GameDefine::RevolutionSource Next(GameDefine::RevolutionJob& job, bool wait) {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      if (wait) added_.wait(hold, [this] { return !queue_.empty() || stopping_; });
      if (stopping_) return GameDefine::RevolutionSource::End;
      while (!queue_.empty()) {
        std::shared_ptr<Pending> p = std::move(queue_.front());
        queue_.pop_front();
        // Dropped, or taken by its owner while it waited here.
        if (p->cancelled || p->state != Pending::State::Queued) continue;
        p->state = Pending::State::Running;
        job = {&p->record, &p->ellipse, &p->cancelled, p.get()};
        // The job carries raw pointers, so this share keeps them valid even if the owner drops the
        // revolution during the stepping.
        running_.push_back(std::move(p));
        return GameDefine::RevolutionSource::Job;
      }
      if (!wait) return GameDefine::RevolutionSource::None;
    }
  }

  // The state is set before the erase, which may free p if the owner has let go. Setting it under
  // the lock also makes the helper's results visible to the owner that wakes in Await.
  void Finished(Pending* p) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      p->state = Pending::State::Done;
      const auto it = std::find_if(running_.begin(), running_.end(), [p](const auto& r) { return r.get() == p; });
      if (it != running_.end()) running_.erase(it);
    }
    finished_.notify_all();
  }

  std::mutex lock_;
  std::condition_variable added_, finished_;
  std::deque<std::shared_ptr<Pending>> queue_;
  std::vector<std::shared_ptr<Pending>> running_;  // kept alive while a helper steps them
  std::vector<std::thread> helpers_;
  unsigned most_ = 0;
  bool stopping_ = false;
};

using Pool = RevolutionPool;
}  // namespace

// Batches nest: the destructor restores the outer one, so an inner batch ending doesn't switch off
// the one around it.
OrbitControl::RevolutionBatch::RevolutionBatch() : outer_(g_batch) { g_batch = this; }

OrbitControl::RevolutionBatch::~RevolutionBatch() { g_batch = outer_; }

OrbitControl::~OrbitControl() { DropPendingRevolution(); }

// Never waits: a helper that finds the flag on a queued entry skips it, and one already stepping
// holds its own share.
void OrbitControl::DropPendingRevolution() {
  if (!pending_) return;
  pending_->cancelled = true;
  pending_.reset();
}

void OrbitControl::SettleRevolution() {
  if (!pending_) return;
  const std::shared_ptr<PendingRevolution> p = std::move(pending_);
  Pool::Get().Await(*p);
  // The angle the stepping leaves, unless the ring was placed on the ellipse since.
  const float angleNow = orbit.currentAngle;
  // Must precede KeepRevolution, which reads the result back from the record.
  parameter->complexRevolution = p->record.complexRevolution;
  KeepRevolution(p->inputs, p->ellipse);
  // KeepRevolution has just overwritten the angle, so a newer one is put back. Handed over at 30
  // and now 90, it stays 90; still 30, it takes the stepped end angle.
  if (angleNow != p->angleBefore) orbit.currentAngle = angleNow;
}

// These four values are the key for reusing a revolution. If the stepping comes to depend on
// another value, add it here and to operator==, or stale results will be reused.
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

// Length, speed and simple revolution are brought up to date before InputsNow reads them. The
// revolution is then left pending, reused, queued or stepped here, in that order of preference.
void OrbitControl::UpdateOrbitParameter() {
  parameter->orbitLength = orbit.Length(0);
  parameter->AdjustSpeed();
  parameter->CalculateSimpleRevolution();
  const RevolutionInputs now = InputsNow();
  if (!pending_ || !(pending_->inputs == now)) {  // else it is being stepped for these very inputs
    DropPendingRevolution();
    // Equal inputs aren't enough: the record's value must also still be the one stored, since the
    // record is public and may have been changed or replaced.
    if (lastRevolution_.valid && lastRevolution_ == now && parameter->complexRevolution == lastRevolution_.result) {
      orbit.currentAngle = lastRevolution_.endAngle;
    } else if (g_batch && Pool::Get().HasHelpers()) {
      auto p = std::make_shared<PendingRevolution>();
      p->inputs = now;
      p->ellipse = orbit;
      p->angleBefore = orbit.currentAngle;
      p->record.speed = parameter->speed;
      p->record.simpleRevolution = parameter->simpleRevolution;
      // The orbit keeps its share before Add takes the other, because a helper can start on it at
      // once.
      pending_ = p;
      Pool::Get().Add(std::move(p));
    } else {
      CalculateRevolution();
    }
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

// Leaves length, speed and revolutions as they were; MainOrbitChangeRadius also updates those.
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

// A negative angle picks a random degree. The link line is drawn after the move because it starts
// at the ring's new position.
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
  // One point per degree, relative to this node because the line uses local space; loop closes the
  // gap from 359 back to 0.
  for (int i = 0; i < 360; ++i) points.push_back(GetPlanetPosition(static_cast<float>(i)) - origin);
  display->useWorldSpace = false;
  display->loop = true;
  display->SetPositions(std::move(points));
  UpdateLineSize();
}

void OrbitControl::DrawLinkingLine() {
  if (!showLinkingLine || !pointerLine) return;
  const glm::vec3 centre = node()->Position();
  // There are three points in either case. Without the projection the last repeats the centre,
  // giving a segment of no length.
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
  // Redrawn before it shows, since MainOrbitChangeRadius and ReDrawLine skip a hidden line and its
  // points may be old.
  if (state) DrawOrbit();
  display->node()->SetActive(state);
}

void OrbitControl::ShowLinkingLine(bool state) {
  // Set first, because DrawLinkingLine returns at once while the flag is false.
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
