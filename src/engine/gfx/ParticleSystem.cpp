#include "engine/gfx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>


#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/gfx/CubeRoot.h"
#include "engine/gfx/TurnSinCos.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"

namespace engine::gfx {

Color Gradient::Evaluate(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  glm::vec3 rgb(1.0f);
  if (!colorKeys.empty()) {
    if (t <= colorKeys.front().time) {
      rgb = glm::vec3(colorKeys.front().color.vec());
    } else if (t >= colorKeys.back().time) {
      rgb = glm::vec3(colorKeys.back().color.vec());
    } else {
      for (size_t i = 1; i < colorKeys.size(); ++i) {
        const auto& a = colorKeys[i - 1];
        const auto& b = colorKeys[i];
        if (t <= b.time) {
          float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
          rgb = glm::mix(glm::vec3(a.color.vec()), glm::vec3(b.color.vec()), f);
          break;
        }
      }
    }
  }
  float alpha = 1.0f;
  if (!alphaKeys.empty()) {
    if (t <= alphaKeys.front().time) {
      alpha = alphaKeys.front().alpha;
    } else if (t >= alphaKeys.back().time) {
      alpha = alphaKeys.back().alpha;
    } else {
      for (size_t i = 1; i < alphaKeys.size(); ++i) {
        const auto& a = alphaKeys[i - 1];
        const auto& b = alphaKeys[i];
        if (t <= b.time) {
          float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
          alpha = a.alpha + (b.alpha - a.alpha) * f;
          break;
        }
      }
    }
  }
  return Color(rgb.x, rgb.y, rgb.z, alpha);
}

ParticleSystem::ParticleSystem() : material_(Material::Create("Particle")), mesh_(std::make_shared<Mesh>("Particles")) {
  mesh_->SetStreaming(true);
}

void ParticleSystem::Start() {
  started_ = true;
  if (main.playOnAwake && !playing_) Play();
}

void ParticleSystem::OnEnable() {
  if (started_ && main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop(true);
  playing_ = false;
}

void ParticleSystem::Play() {
  if (!playing_ || !emitting_) {
    if (!playing_ || time_ >= main.duration) {
      time_ = 0;
      nextBurst_ = 0;
      emitAccumulator_ = 0;
    }
  }
  playing_ = true;
  emitting_ = true;
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
}

namespace {
// nextDeath_ sits this far under the shortest life left, so rounding never lets a particle
// outlive its step; at worst a sweep finds nobody dead.
constexpr float kDeathMargin = 1e-5f;
constexpr float kNobody = 3.0e38f;
}  // namespace

void ParticleSystem::Clear() {
  count_ = 0;
  lag_ = 0;
  nextDeath_ = kNobody;
}

void ParticleSystem::Reserve(size_t n) {
  if (n <= capacity_) return;
  // Left uninitialised (new T[n], as make_unique_for_overwrite, which the browser's library
  // lacks): only the first count_ of each column are ever read.
  std::unique_ptr<float[]> block(new float[n * kColumns]);
  std::unique_ptr<Look[]> looks(new Look[n]);
  for (size_t c = 0; c < kColumns; ++c)
    std::copy_n(block_.get() + c * capacity_, count_, block.get() + c * n);
  std::copy_n(looks_.get(), count_, looks.get());
  block_ = std::move(block);
  looks_ = std::move(looks);
  capacity_ = n;
}

void ParticleSystem::MoveParticle(size_t from, size_t to) {
  float* b = block_.get();
  for (size_t c = 0; c < kColumns; ++c) b[c * capacity_ + to] = b[c * capacity_ + from];
  looks_[to] = looks_[from];
}

const std::vector<ParticleSystem::Particle>& ParticleSystem::particles() {
  CatchUp();
  view_.resize(count_);
  const float* b = block_.get();
  for (size_t i = 0; i < count_; ++i) {
    const auto at = [&](Column c) { return b[c * capacity_ + i]; };
    view_[i] = {{at(kPosX), at(kPosY), at(kPosZ)}, {at(kVelX), at(kVelY), at(kVelZ)}, at(kAge), at(kLife),
                looks_[i].size, looks_[i].rotation, looks_[i].color};
  }
  return view_;
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  CatchUp();  // new particles start where they are, with no lag
  count = std::min(count, main.maxParticles - static_cast<int>(count_));
  if (count <= 0) return;
  // Room for the whole burst at once; a steady stream still grows the store by doubling.
  const size_t need = count_ + static_cast<size_t>(count);
  if (need > capacity_) Reserve(std::min(std::max(need, 2 * capacity_), static_cast<size_t>(main.maxParticles)));
  // One look at the node's matrix for the whole batch. Most emitters (debris bursts under an
  // untransformed zone) are only moved: their particles are shifted, which gives the same values.
  const glm::mat4* toWorld = main.simulationSpace == Space::World && node() ? &node()->LocalToWorld() : nullptr;
  if (toWorld && glm::mat3(*toWorld) == glm::mat3(1.0f)) {
    const glm::vec3 shift((*toWorld)[3]);
    Spawn(count, nullptr, &shift);
  } else {
    Spawn(count, toWorld, nullptr);
  }
}

namespace {
// The particles' ages and positions by dt, as p.age += dt and p.position += p.velocity * dt
// would; a loop of its own so that the columns are known apart and it is vectorised.
void Drift(size_t n, float dt, float* __restrict age, float* __restrict px, float* __restrict py,
           float* __restrict pz, const float* __restrict vx, const float* __restrict vy, const float* __restrict vz) {
  for (size_t i = 0; i < n; ++i) {
    age[i] += dt;
    px[i] += vx[i] * dt;
    py[i] += vy[i] * dt;
    pz[i] += vz[i] * dt;
  }
}
}  // namespace

void ParticleSystem::CatchUp() {
  if (lag_ == 0) return;
  Drift(count_, lag_, column(kAge), column(kPosX), column(kPosY), column(kPosZ), column(kVelX), column(kVelY),
        column(kVelZ));
  nextDeath_ -= lag_ + kDeathMargin;
  lag_ = 0;
}

void ParticleSystem::DropDead() {
  const float* age = column(kAge);
  const float* life = column(kLife);
  size_t n = count_;
  const float lag = lag_;
  if (byLife_) {
    // The dead are the last ones, and the last one left dies next.
    while (n > 0 && age[n - 1] + lag >= life[n - 1]) --n;
    count_ = n;
    nextDeath_ = (n ? life[n - 1] - age[n - 1] : kNobody) - kDeathMargin;
    return;
  }
  float soonest = kNobody;
  for (size_t i = 0; i < n;) {
    if (age[i] + lag >= life[i]) {
      MoveParticle(--n, i);  // the last one is looked at in its place next
      continue;
    }
    soonest = std::min(soonest, life[i] - age[i]);
    ++i;
  }
  count_ = n;
  nextDeath_ = soonest - kDeathMargin;
}

int ParticleSystem::DropGone() {
  uint32_t* gone = gone_.data();
  size_t live = count_;
  int taken = 0;
  for (size_t i = 0; i < live;) {
    // Most stay: four marks at a time are passed over while none is set.
    if (i + 4 <= live) {
      uint64_t a, b;
      std::memcpy(&a, gone + i, sizeof a);
      std::memcpy(&b, gone + i + 2, sizeof b);
      if ((a | b) == 0) {
        i += 4;
        continue;
      }
    }
    if (!gone[i]) {
      ++i;
      continue;
    }
    taken += gone[i] == 2;
    if (i != --live) {
      MoveParticle(live, i);
      gone[i] = gone[live];
    }
  }
  count_ = live;
  return taken;
}

namespace {
// Scratch for every system (one thread steps them): a batch as Spawn makes it, and the keys
// (life's bits over the batch index) that store a burst by life.
struct Batch {
  std::vector<ParticleSystem::Particle> made;
  std::vector<uint64_t> byLife;
};
Batch& Scratch() {
  thread_local Batch batch;
  return batch;
}

}  // namespace

// Writes a batch into the columns, particle pick(k) to place k. A loop of its own with the
// columns known apart: told nothing, the compiler checked every column against every other
// before each batch, which cost more than the copy.
template <class Pick>
void ParticleSystem::StoreColumns(const Particle* __restrict made, size_t n, Pick pick, float* __restrict px,
                                  float* __restrict py, float* __restrict pz, float* __restrict vx,
                                  float* __restrict vy, float* __restrict vz, float* __restrict ages,
                                  float* __restrict lives, Look* __restrict looks) {
  for (size_t k = 0; k < n; ++k) {
    const Particle& p = made[pick(k)];
    px[k] = p.position.x;
    py[k] = p.position.y;
    pz[k] = p.position.z;
    vx[k] = p.velocity.x;
    vy[k] = p.velocity.y;
    vz[k] = p.velocity.z;
    ages[k] = p.age;
    lives[k] = p.lifetime;
    looks[k] = {p.size, p.rotation, p.color};
  }
}

void ParticleSystem::Spawn(int count, const glm::mat4* toWorld, const glm::vec3* shift) {
  // The generator and the settings in locals: written particles could otherwise be taken for
  // them, and every draw would go back to memory.
  SmallRandom rng = random_;
  auto r = [&] { return rng.Unit(); };
  const bool shaped = shape.enabled;
  const ShapeType type = shape.type;
  const float radius = shape.radius, donutRadius = shape.donutRadius;
  const float t = std::clamp(shape.radiusThickness, 0.0f, 1.0f);
  const MinMaxCurve lifetime = main.startLifetime, size = main.startSize, rotation = main.startRotation,
                    speed = main.startSpeed;
  const bool twoColors = main.randomBetweenTwoColors;
  const Color color = main.startColor, color2 = main.startColor2;
  std::vector<Particle>& batch = Scratch().made;
  batch.resize(static_cast<size_t>(count));
  Particle* const made = batch.data();
  float soonest = nextDeath_;
  for (int i = 0; i < count; ++i) {
    glm::vec3 pos(0.0f), dir(0, 1, 0);
    if (shaped) {
      switch (type) {
        case ShapeType::Point:
          dir = glm::normalize(glm::vec3(r() * 2 - 1, r() * 2 - 1, r() * 2 - 1) + glm::vec3(1e-4f));
          break;
        case ShapeType::Sphere: {
          float z = r() * 2 - 1, sa, ca, s = std::sqrt(std::max(0.0f, 1 - z * z));
          TurnSinCos(r(), sa, ca);
          dir = {s * ca, z, s * sa};
          // On the surface (thickness 0) the root is of 1: the draw is still made, for the stream.
          const float depth = r();
          pos = dir * (radius * (t == 0 ? 1.0f : CubeRoot(1 - t * depth)));
          break;
        }
        case ShapeType::Circle: {
          float sa, ca;
          TurnSinCos(r(), sa, ca);
          dir = {sa, 0, ca};
          pos = dir * radius * std::sqrt(1 - t * r());
          break;
        }
        case ShapeType::Donut: {
          float sa, ca, sb, cb;
          TurnSinCos(r(), sa, ca);
          TurnSinCos(r(), sb, cb);
          glm::vec3 ringDir(sa, 0, ca);
          glm::vec3 tube = ringDir * cb + glm::vec3(0, sb, 0);
          pos = ringDir * radius + tube * donutRadius * std::sqrt(1 - t * r());
          dir = tube;
          break;
        }
      }
    }
    Particle& p = made[i];
    p.lifetime = std::max(1e-3f, lifetime.Evaluate(r()));
    p.age = 0;
    p.size = size.Evaluate(r());
    p.rotation = rotation.Evaluate(r());
    p.color = twoColors ? Color::From(glm::mix(color.vec(), color2.vec(), r())) : color;
    glm::vec3 vel = dir * speed.Evaluate(r());
    if (toWorld) {  // as Node::TransformPoint and TransformVector
      pos = glm::vec3(*toWorld * glm::vec4(pos, 1.0f));
      vel = glm::mat3(*toWorld) * vel;
    } else if (shift) {
      pos += *shift;
    }
    p.position = pos;
    p.velocity = vel;
    soonest = std::min(soonest, p.lifetime - kDeathMargin);
  }
  random_ = rng;
  nextDeath_ = soonest;
  Store(made, batch.size());
}

void ParticleSystem::Store(const Particle* made, size_t n) {
  const size_t base = count_;
  count_ += n;
  // A burst into an empty system is stored longest-lived first (see byLife_), so that its
  // particles die from the end, with no sweep for each death. Lives are positive: their bits
  // order as they do.
  byLife_ = base == 0;
  const bool sort = byLife_ && n > 1;
  std::vector<uint64_t>& keys = Scratch().byLife;
  if (sort) {
    keys.resize(n);
    for (size_t i = 0; i < n; ++i) {
      uint32_t bits;
      std::memcpy(&bits, &made[i].lifetime, sizeof bits);
      keys[i] = static_cast<uint64_t>(bits) << 32 | i;
    }
    std::sort(keys.begin(), keys.end(), std::greater<>());
  }
  const auto store = [&](auto pick) {
    StoreColumns(made, n, pick, column(kPosX) + base, column(kPosY) + base, column(kPosZ) + base,
                 column(kVelX) + base, column(kVelY) + base, column(kVelZ) + base, column(kAge) + base,
                 column(kLife) + base, looks_.get() + base);
  };
  if (sort)
    store([&keys](size_t k) { return static_cast<uint32_t>(keys[k]); });
  else
    store([](size_t k) { return k; });
}

void ParticleSystem::GatherTriggers() {
  triggerShapes_.clear();
  for (const auto& s : trigger.spheres) {
    if (!s.node || !s.node->activeInHierarchy()) continue;
    triggerShapes_.push_back({s.node->Position(), {}, s.radius * s.radius, false});
  }
  for (const physics::Collider* c : trigger.colliders) {
    if (!c || !c->IsLive()) continue;
    if (c->shape() == physics::Collider::Shape::Sphere) {
      auto ws = static_cast<const physics::SphereCollider*>(c)->WorldShape();
      triggerShapes_.push_back({ws.centre, {}, ws.radius * ws.radius, false});
    } else {
      physics::Aabb b = c->WorldBounds();
      triggerShapes_.push_back({b.min, b.max, 0.0f, true});
    }
  }
}

namespace {
inline bool InSphere(const glm::vec3& at, const glm::vec3& centre, float radius2) {
  const glm::vec3 d = at - centre;
  return glm::dot(d, d) <= radius2;
}
}  // namespace

inline bool ParticleSystem::InsideTrigger(const glm::vec3& w) const {
  for (const TriggerShape& t : triggerShapes_) {
    if (!t.box) {
      if (InSphere(w, t.min, t.radius2)) return true;
    } else if (glm::all(glm::greaterThanEqual(w, t.min)) && glm::all(glm::lessThanEqual(w, t.max))) {
      return true;
    }
  }
  return false;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

namespace {
// One step of every particle, as each would be stepped alone: its age, then the force's
// velocity change, then its position by the new velocity. Marks in gone 1 for the dead and,
// with a sphere to reach, 2 for the live ones inside it. A loop of its own, with the columns
// known apart, so that it is vectorised.
template <bool Forced, bool OneSphere>
void StepColumns(size_t n, float dt, glm::vec3 dv, glm::vec3 centre, float radius2, float* __restrict age,
                 const float* __restrict life, float* __restrict px, float* __restrict py, float* __restrict pz,
                 float* __restrict vx, float* __restrict vy, float* __restrict vz, uint32_t* __restrict gone) {
  for (size_t i = 0; i < n; ++i) {
    const float a = age[i] + dt;
    age[i] = a;
    float ux = vx[i], uy = vy[i], uz = vz[i];
    if constexpr (Forced) {
      ux += dv.x;
      uy += dv.y;
      uz += dv.z;
      vx[i] = ux;
      vy[i] = uy;
      vz[i] = uz;
    }
    const float x = px[i] + ux * dt, y = py[i] + uy * dt, z = pz[i] + uz * dt;
    px[i] = x;
    py[i] = y;
    pz[i] = z;
    // In plain arithmetic, not choices: the loop stays one straight run for the vectoriser.
    const uint32_t dead = a >= life[i];
    uint32_t g = dead;
    if constexpr (OneSphere) {
      const uint32_t inside = InSphere({x, y, z}, centre, radius2);
      g |= (inside & (dead ^ 1u)) << 1;
    }
    gone[i] = g;
  }
}
}  // namespace

void ParticleSystem::Advance(const Step& s, bool forced, bool spin, bool oneSphere) {
  const size_t n = count_;
  gone_.resize(n);
  const glm::vec3 centre = oneSphere ? triggerShapes_[0].min : glm::vec3(0.0f);
  const float radius2 = oneSphere ? triggerShapes_[0].radius2 : 0.0f;
  const auto run = [&](auto stepColumns) {
    stepColumns(n, s.dt, s.dv, centre, radius2, column(kAge), column(kLife), column(kPosX), column(kPosY),
                column(kPosZ), column(kVelX), column(kVelY), column(kVelZ), gone_.data());
  };
  if (forced)
    oneSphere ? run(StepColumns<true, true>) : run(StepColumns<true, false>);
  else
    oneSphere ? run(StepColumns<false, true>) : run(StepColumns<false, false>);
  if (spin) {
    Look* looks = looks_.get();
    for (size_t i = 0; i < n; ++i) looks[i].rotation += s.turn;
  }
}

void ParticleSystem::MarkInside(const glm::mat4* toWorld) {
  const float* px = column(kPosX);
  const float* py = column(kPosY);
  const float* pz = column(kPosZ);
  for (size_t i = 0; i < count_; ++i) {
    if (gone_[i]) continue;
    glm::vec3 at(px[i], py[i], pz[i]);
    if (toWorld) at = glm::vec3(*toWorld * glm::vec4(at, 1.0f));
    if (InsideTrigger(at)) gone_[i] = 2;
  }
}

// Called for every system every frame, most of them plain debris: the common path stays short,
// the rest is in EmitDue and StepParticles, kept out of line so that it costs nothing when unused.
void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  if (playing_ && emitting_) EmitDue(dt);
  if (count_ == 0) {
    if (!emitting_) playing_ = false;
    return;
  }
  const bool triggers = trigger.enabled && (!trigger.spheres.empty() || !trigger.colliders.empty());
  if (!forceOverLifetime.enabled && !rotationOverLifetime.enabled && !triggers && lag_ < 1.0f)
    PlainStep(dt);
  else
    StepParticles(dt, triggers);
}

// Plain debris (no force, no spin, no trigger) goes in straight lines, so a step only moves the
// lag on (see lag_). A second of lag is caught up so the stored values keep their precision.
inline void ParticleSystem::PlainStep(float dt) {
  lag_ += dt;
  if (lag_ >= nextDeath_) {
    DropDead();
    if (count_ == 0) Clear();
  }
}

[[gnu::noinline]] void ParticleSystem::EmitDue(float dt) {
  float prev = time_;
  time_ += dt;
  // Bursts due in (prev, time], then the steady rate.
  while (nextBurst_ < emission.bursts.size() && emission.bursts[nextBurst_].time <= time_) {
    if (emission.enabled) Emit(emission.bursts[nextBurst_].count);
    ++nextBurst_;
  }
  if (emission.enabled && emission.rateOverTime > 0) {
    float until = std::min(time_, main.duration);
    emitAccumulator_ += std::max(0.0f, until - prev) * emission.rateOverTime;
    int n = static_cast<int>(emitAccumulator_);
    emitAccumulator_ -= n;
    Emit(n);
  }
  if (time_ >= main.duration) {
    if (main.loop) {
      time_ = std::fmod(time_, std::max(main.duration, 1e-3f));
      nextBurst_ = 0;
      // Bursts at time 0 of the new cycle.
      while (nextBurst_ < emission.bursts.size() && emission.bursts[nextBurst_].time <= time_) {
        if (emission.enabled) Emit(emission.bursts[nextBurst_].count);
        ++nextBurst_;
      }
    } else {
      emitting_ = false;
    }
  }
}

[[gnu::noinline]] void ParticleSystem::StepParticles(float dt, bool checkTrigger) {
  const bool forced = forceOverLifetime.enabled, spin = rotationOverLifetime.enabled;
  if (checkTrigger) {
    GatherTriggers();
    checkTrigger = !triggerShapes_.empty();
  }
  if (!forced && !spin && !checkTrigger && lag_ < 1.0f) {  // no volume is live
    PlainStep(dt);
    return;
  }
  glm::vec3 force(0.0f);
  if (forced) {
    force = {forceOverLifetime.x.constant(), forceOverLifetime.y.constant(), forceOverLifetime.z.constant()};
    const bool particlesWorld = main.simulationSpace == Space::World;
    const bool forceWorld = forceOverLifetime.space == Space::World;
    if (node() && particlesWorld != forceWorld)
      force = forceWorld ? node()->InverseTransformDirection(force) : node()->TransformDirection(force);
  }
  // Local particles are tested against the volumes where they stand in the world.
  const glm::mat4* toWorld =
      (checkTrigger && node() && main.simulationSpace == Space::Local) ? &node()->LocalToWorld() : nullptr;
  const Step step{dt, force * dt, rotationOverLifetime.angularVelocity * dt, toWorld};
  CatchUp();
  byLife_ = false;  // a step fills the places of those that go with the last ones
  // A stream in world space with one sphere to reach is the usual case: its step takes them.
  const bool oneSphere = checkTrigger && !toWorld && triggerShapes_.size() == 1 && !triggerShapes_[0].box;
  Advance(step, forced, spin, oneSphere);
  if (checkTrigger && !oneSphere) MarkInside(toWorld);
  const int taken = DropGone();
  nextDeath_ = 0;  // not known: the next plain step looks
  if (count_ == 0) Clear();
  if (taken) {
    taken_ += taken;
    if (trigger.onTaken) trigger.onTaken(taken);
  }
}

void ParticleSystem::Collect(const RenderView& view, DrawList& out) {
  if (count_ == 0 || !material_) return;
  const bool local = main.simulationSpace == Space::Local;
  const glm::mat4 toWorld = local ? node()->LocalToWorld() : glm::mat4(1.0f);
  const glm::vec3 right = view.right, up = view.up;
  std::vector<uint32_t>& order = order_;
  const size_t n = count_;
  order.resize(n);
  std::iota(order.begin(), order.end(), 0u);
  std::vector<glm::vec3>& world = world_;
  world.resize(n);
  // Where the particles stand now; the stored positions may lag (see Simulate).
  const float lag = lag_;
  const float *px = column(kPosX), *py = column(kPosY), *pz = column(kPosZ);
  const float *vx = column(kVelX), *vy = column(kVelY), *vz = column(kVelZ);
  for (size_t i = 0; i < n; ++i) {
    const glm::vec3 at = glm::vec3(px[i], py[i], pz[i]) + glm::vec3(vx[i], vy[i], vz[i]) * lag;
    world[i] = local ? glm::vec3(toWorld * glm::vec4(at, 1.0f)) : at;
  }
  if (material_->blend == BlendMode::Alpha)
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return view.Depth(world[a]) > view.Depth(world[b]); });
  auto& verts = mesh_->vertices();
  auto& idx = mesh_->indices();
  verts.resize(n * 4);
  idx.resize(n * 6);
  size_t k = 0;
  float sizeScale = 1.0f;
  if (main.sizeFollowsScale) {
    const glm::vec3 s = node()->LossyScale();
    sizeScale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  }
  const float *ages = column(kAge), *lives = column(kLife);
  const Look* looks = looks_.get();
  const glm::vec3 facing = -view.forward;
  for (uint32_t i : order) {
    float t = (ages[i] + lag) / lives[i];
    glm::vec4 col = looks[i].color.vec();
    if (colorOverLifetime.enabled) col *= colorOverLifetime.color.Evaluate(t).vec();
    float size = looks[i].size * sizeScale;
    if (sizeOverLifetime.enabled) size *= sizeOverLifetime.start + (sizeOverLifetime.end - sizeOverLifetime.start) * t;
    float half = 0.5f * size;
    float a = glm::radians(looks[i].rotation), ca = std::cos(a) * half, sa = std::sin(a) * half;
    glm::vec3 rx = right * ca + up * sa, ry = -right * sa + up * ca;
    const glm::vec3& c = world[i];
    const glm::vec3& n = facing;
    Vertex* v = &verts[k * 4];
    v[0] = {c - rx - ry, n, {0, 0}, col};
    v[1] = {c + rx - ry, n, {1, 0}, col};
    v[2] = {c + rx + ry, n, {1, 1}, col};
    v[3] = {c - rx + ry, n, {0, 1}, col};
    uint32_t b = static_cast<uint32_t>(k * 4);
    uint32_t* q = &idx[k * 6];
    q[0] = b; q[1] = b + 1; q[2] = b + 2; q[3] = b; q[4] = b + 2; q[5] = b + 3;
    ++k;
  }
  mesh_->MarkChanged();
  glm::vec3 centre = mesh_->boundsCenter();
  if (!view.SphereVisible(centre, mesh_->boundsRadius())) return;
  out.Add({mesh_.get(), material_.get(), glm::mat4(1.0f), view.Depth(centre), material_->renderQueue, false, true});
}

}  // namespace engine::gfx
