#include "engine/gfx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <glm/gtc/constants.hpp>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/gfx/CubeRoot.h"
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
  particles_.clear();
  lag_ = 0;
  nextDeath_ = kNobody;
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  CatchUp();  // new particles start where they are, with no lag
  count = std::min(count, main.maxParticles - static_cast<int>(particles_.size()));
  if (count <= 0) return;
  // Room for the whole burst at once; a steady stream still grows the store by doubling.
  const size_t need = particles_.size() + static_cast<size_t>(count);
  if (need > particles_.capacity())
    particles_.reserve(std::min(std::max(need, 2 * particles_.capacity()), static_cast<size_t>(main.maxParticles)));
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

void ParticleSystem::CatchUp() {
  if (lag_ == 0) return;
  const float lag = lag_;  // a local: the particles' floats could be taken for lag_
  for (Particle& p : particles_) {
    p.age += lag;
    p.position += p.velocity * lag;
  }
  nextDeath_ -= lag_ + kDeathMargin;
  lag_ = 0;
}

void ParticleSystem::DropDead() {
  Particle* ps = particles_.data();
  size_t n = particles_.size();
  const float lag = lag_;
  float soonest = kNobody;
  // The last particle fills a dead one's place: nothing relies on the order (the glow is
  // additive, alpha blending sorts by depth), and closing up would copy every later one.
  for (size_t i = 0; i < n;) {
    const Particle& p = ps[i];
    if (p.age + lag >= p.lifetime) {
      ps[i] = ps[--n];
      continue;
    }
    soonest = std::min(soonest, p.lifetime - p.age);
    ++i;
  }
  particles_.resize(n);
  nextDeath_ = soonest - kDeathMargin;
}

void ParticleSystem::Spawn(int count, const glm::mat4* toWorld, const glm::vec3* shift) {
  // The generator and the settings in locals: written particles could otherwise be taken for
  // them, and every draw would go back to memory.
  SmallRandom rng = random_;
  auto r = [&] { return rng.Range(0.0f, 1.0f); };
  const bool shaped = shape.enabled;
  const ShapeType type = shape.type;
  const float radius = shape.radius, donutRadius = shape.donutRadius;
  const float t = std::clamp(shape.radiusThickness, 0.0f, 1.0f);
  const MinMaxCurve lifetime = main.startLifetime, size = main.startSize, rotation = main.startRotation,
                    speed = main.startSpeed;
  const bool twoColors = main.randomBetweenTwoColors;
  const Color color = main.startColor, color2 = main.startColor2;
  const size_t base = particles_.size();
  particles_.resize(base + static_cast<size_t>(count));
  Particle* out = particles_.data() + base;
  float soonest = nextDeath_;
  for (int i = 0; i < count; ++i) {
    glm::vec3 pos(0.0f), dir(0, 1, 0);
    if (shaped) {
      switch (type) {
        case ShapeType::Point:
          dir = glm::normalize(glm::vec3(r() * 2 - 1, r() * 2 - 1, r() * 2 - 1) + glm::vec3(1e-4f));
          break;
        case ShapeType::Sphere: {
          float z = r() * 2 - 1, a = r() * glm::two_pi<float>(), s = std::sqrt(std::max(0.0f, 1 - z * z));
          dir = {s * std::cos(a), z, s * std::sin(a)};
          // On the surface (thickness 0) the root is of 1: the draw is still made, for the stream.
          const float depth = r();
          pos = dir * (radius * (t == 0 ? 1.0f : CubeRoot(1 - t * depth)));
          break;
        }
        case ShapeType::Circle: {
          float a = r() * glm::two_pi<float>();
          dir = {std::sin(a), 0, std::cos(a)};
          pos = dir * radius * std::sqrt(1 - t * r());
          break;
        }
        case ShapeType::Donut: {
          float a = r() * glm::two_pi<float>(), b = r() * glm::two_pi<float>();
          glm::vec3 ringDir(std::sin(a), 0, std::cos(a));
          glm::vec3 tube = ringDir * std::cos(b) + glm::vec3(0, std::sin(b), 0);
          pos = ringDir * radius + tube * donutRadius * std::sqrt(1 - t * r());
          dir = tube;
          break;
        }
      }
    }
    Particle& p = out[i];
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

template <bool Forced, bool Spin, bool Trigger>
size_t ParticleSystem::Advance(const Step& step, int& taken) {
  // The step and the volumes in locals: every particle written could otherwise be taken for
  // them (floats all), and each would be read again from memory.
  const Step s = step;
  Particle* ps = particles_.data();
  const size_t n = particles_.size();
  const auto run = [&](auto inside) {
    size_t live = n;
    // A particle that goes is replaced by the last one, not stepped yet, which is stepped in
    // its place next (see DropDead on the order).
    for (size_t i = 0; i < live;) {
      Particle& p = ps[i];
      p.age += s.dt;
      bool gone = p.age >= p.lifetime;
      if (!gone) {
        if constexpr (Forced) p.velocity += s.dv;
        p.position += p.velocity * s.dt;
        if constexpr (Spin) p.rotation += s.turn;
        if constexpr (Trigger) {
          if (inside(p.position)) {
            ++taken;
            gone = true;
          }
        }
      }
      if (gone) {
        p = ps[--live];
        continue;
      }
      ++i;
    }
    return live;
  };
  if constexpr (!Trigger) {
    return run([](const glm::vec3&) { return false; });
  } else {
    const bool oneSphere = triggerShapes_.size() == 1 && !triggerShapes_[0].box;
    const glm::vec3 centre = oneSphere ? triggerShapes_[0].min : glm::vec3(0.0f);
    const float radius2 = oneSphere ? triggerShapes_[0].radius2 : 0.0f;
    const auto inSphere = [centre, radius2](const glm::vec3& at) { return InSphere(at, centre, radius2); };
    // A stream in world space with one sphere to reach is the usual case: its own loop.
    if (!s.toWorld && oneSphere) return run(inSphere);
    const bool local = s.toWorld != nullptr;
    const glm::mat4 toWorld = local ? *s.toWorld : glm::mat4(1.0f);
    return run([&, local, toWorld, oneSphere](const glm::vec3& pos) {
      const glm::vec3 at = local ? glm::vec3(toWorld * glm::vec4(pos, 1.0f)) : pos;
      return oneSphere ? inSphere(at) : InsideTrigger(at);
    });
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  if (playing_ && emitting_) {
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
  if (particles_.empty()) {
    if (!emitting_) playing_ = false;
    return;
  }
  const bool forced = forceOverLifetime.enabled, spin = rotationOverLifetime.enabled;
  bool checkTrigger = trigger.enabled && (!trigger.spheres.empty() || !trigger.colliders.empty());
  if (checkTrigger) {
    GatherTriggers();
    checkTrigger = !triggerShapes_.empty();
  }
  // Most systems are plain debris: no force, no spin, no trigger. Their particles go in straight
  // lines, so a step only moves the lag on (see lag_), and nothing else is worked out for it. A
  // second of lag is caught up so the stored values keep their precision.
  if (!forced && !spin && !checkTrigger && lag_ < 1.0f) {
    lag_ += dt;
    if (lag_ >= nextDeath_) {
      DropDead();
      if (particles_.empty()) Clear();
    }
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
  // The other mixes get a loop each.
  int taken = 0;
  CatchUp();
  size_t w = 0;
  if (checkTrigger)
    w = forced ? (spin ? Advance<true, true, true>(step, taken) : Advance<true, false, true>(step, taken))
               : (spin ? Advance<false, true, true>(step, taken) : Advance<false, false, true>(step, taken));
  else
    w = forced ? (spin ? Advance<true, true, false>(step, taken) : Advance<true, false, false>(step, taken))
               : (spin ? Advance<false, true, false>(step, taken) : Advance<false, false, false>(step, taken));
  particles_.resize(w);
  nextDeath_ = 0;  // not known: the next plain step looks
  if (particles_.empty()) Clear();
  if (taken) {
    taken_ += taken;
    if (trigger.onTaken) trigger.onTaken(taken);
  }
}

void ParticleSystem::Collect(const RenderView& view, DrawList& out) {
  if (particles_.empty() || !material_) return;
  const bool local = main.simulationSpace == Space::Local;
  const glm::mat4 toWorld = local ? node()->LocalToWorld() : glm::mat4(1.0f);
  const glm::vec3 right = view.right, up = view.up;
  std::vector<uint32_t>& order = order_;
  order.resize(particles_.size());
  std::iota(order.begin(), order.end(), 0u);
  std::vector<glm::vec3>& world = world_;
  world.resize(particles_.size());
  // Where the particles stand now; the stored positions may lag (see Simulate).
  const float lag = lag_;
  for (size_t i = 0; i < particles_.size(); ++i) {
    const glm::vec3 at = particles_[i].position + particles_[i].velocity * lag;
    world[i] = local ? glm::vec3(toWorld * glm::vec4(at, 1.0f)) : at;
  }
  if (material_->blend == BlendMode::Alpha)
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return view.Depth(world[a]) > view.Depth(world[b]); });
  auto& verts = mesh_->vertices();
  auto& idx = mesh_->indices();
  verts.resize(particles_.size() * 4);
  idx.resize(particles_.size() * 6);
  size_t k = 0;
  float sizeScale = 1.0f;
  if (main.sizeFollowsScale) {
    const glm::vec3 s = node()->LossyScale();
    sizeScale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  }
  for (uint32_t i : order) {
    const Particle& p = particles_[i];
    float t = (p.age + lag) / p.lifetime;
    glm::vec4 col = p.color.vec();
    if (colorOverLifetime.enabled) col *= colorOverLifetime.color.Evaluate(t).vec();
    float size = p.size * sizeScale;
    if (sizeOverLifetime.enabled) size *= sizeOverLifetime.start + (sizeOverLifetime.end - sizeOverLifetime.start) * t;
    float half = 0.5f * size;
    float a = glm::radians(p.rotation), ca = std::cos(a) * half, sa = std::sin(a) * half;
    glm::vec3 rx = right * ca + up * sa, ry = -right * sa + up * ca;
    const glm::vec3& c = world[i];
    const glm::vec3 n = -view.forward;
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
