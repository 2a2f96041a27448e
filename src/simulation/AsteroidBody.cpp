#include "simulation/AsteroidBody.h"

#include <algorithm>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "engine/Time.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/gfx/PointLight.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/os/Os.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "model/Planet.h"
#include "simulation/BufferControl.h"
#include "simulation/GravityField.h"
#include "simulation/PlanetSystem.h"
#include "simulation/PrefabControl.h"

namespace {
PlanetSystem* Live(const engine::Handle<PlanetSystem>& h) {
  PlanetSystem* p = h.get();
  return p && p->isAlive() && p->hasDetail() ? p : nullptr;
}
}  // namespace

void AsteroidBody::Awake() {
  OnMessage("ForceDisable", &AsteroidBody::ForceDisable);
  if (!sphere) sphere = node()->GetComponent<engine::physics::SphereCollider>();
  if (!effect) effect = node()->GetComponentInChildren<engine::gfx::PointLight>(true);
  if (effect) initialColor = effect->color;
  ResetColor();
}

void AsteroidBody::Config(float newSpeed, std::uint64_t newMass, const glm::vec3& newDirection) {
  engine::Random& rnd = engine::Os::Get().random();
  mass = newMass;
  lifeTime = kLifeTime;
  selfRotateSpeed = rnd.Range(0.5f, 1.5f);
  const float x = static_cast<float>(rnd.Range(-90, 90));
  const float z = static_cast<float>(rnd.Range(-90, 90));
  node()->SetLocalEulerAngles({x, 0, z});
  speed = rnd.Range(0.95f * newSpeed, 1.05f * newSpeed);
  direction = newDirection;
  if (sphere) sphere->SetRadius(0.35f * node()->LocalScale().x);
  planetGravity.clear();
  targetPlanet.reset();
  towardCount = 0;
  stageTime = 0;
  ResetColor();
}

void AsteroidBody::ResetColor() {
  ShowGlow(false);
  shift = 0;
  delta = 0.015f;
  captureTime = kCaptureTime;
  absorbed = false;
  SetGlowColor(initialColor);
  line = nullptr;
}

PlanetSystem* AsteroidBody::FindClosestPlanet() {
  PlanetSystem* best = nullptr;
  float bestDistance = 10000;
  const glm::vec3 here = node()->Position();
  for (GravityField* field : PulledThisFrame()) {
    if (field->removed() || !field->planet || !field->planet->isAlive()) continue;
    const float d = glm::distance(here, field->planet->node()->Position());
    if (d < bestDistance) {
      bestDistance = d;
      best = field->planet;
    }
  }
  return best;
}

void AsteroidBody::AbsorbedBy(PlanetSystem* planet) {
  if (!planet) {
    ReturnToPool();
    return;
  }
  speed = 0;
  absorbed = true;
  towardCount = 0;
  line = PrefabControl::share ? PrefabControl::share->GetLinkingLine() : nullptr;
  targetPlanet = planet;
  if (line) {
    line->SetPositions({node()->Position(), planet->node()->Position()});
  }
}

void AsteroidBody::HitOnPlanet() {
  ReturnLine();
  if (PlanetSystem* p = Live(targetPlanet); p && absorbed) {
    GameDefine::Planet::AddMass(p->detail()->earningMass, mass);
    GameDefine::Planet::AddEarnedMass(p, mass);
  }
  ReturnToPool();
}

void AsteroidBody::CrashOnPlanet(PlanetSystem* planet) {
  ReturnLine();
  if (planet && planet->hasDetail() && mass >= 1000) {
    GameDefine::Planet::AddMass(planet->detail()->earningMass, mass / 1000);
    GameDefine::Planet::AddEarnedMass(planet, mass / 1000);
  }
  ReturnToPool();
}

void AsteroidBody::ChangeColor() { SetGlowColor(NextGlowColor()); }

namespace {
// One pulse step of the glow: the shade swings between 0 and 0.7, twice as fast in the last
// seconds before capture. A captured asteroid's glow stands still.
void PulseShade(float captureTime, float& shift, float& delta) {
  if (captureTime <= 0) return;
  shift += delta;
  const float step = captureTime <= 2.5f ? 0.03f : 0.015f;
  if (shift >= 0.7f) {
    shift = 0.7f;
    delta = -step;
  } else if (shift <= 0) {
    shift = 0;
    delta = step;
  }
}
}  // namespace

engine::Color AsteroidBody::GlowOf(float captureTime, float shift) const {
  if (captureTime <= 0) return {1, 0, 0, initialColor.a};
  const float k = 1 - shift;
  return {initialColor.r * k, initialColor.g * k, initialColor.b * k, initialColor.a};
}

engine::Color AsteroidBody::NextGlowColor() {
  PulseShade(captureTime, shift, delta);
  return GlowOf(captureTime, shift);
}

void AsteroidBody::ForceDisable() {
  lifeTime = -1;
  targetPlanet.reset();
}

void AsteroidBody::HitByNeutronStarBeam() {
  if (absorbed || line) return;
  ReturnToPool();
}

bool AsteroidBody::glowShown() const { return effect ? effect->enabled() : (glowSprite && glowSprite->enabled()); }

engine::Color AsteroidBody::glowColor() const { return effect ? effect->color : initialColor; }

namespace {
// Gravity volumes live on the body's child "GravityField": the name turns away the many other
// volumes (debris of an explosion overlaps itself) before any component lookup.
bool IsGravityVolume(const engine::physics::Collider* other) {
  return other && other->node() && other->node()->name() == AsteroidBody::kGravityFieldNode;
}
}  // namespace

// Entering lights the glow and, for a gravity volume, starts the second it stays lit without a
// pull; capture time starts to fall only from the next physics step on.
void AsteroidBody::OnTriggerEnter(engine::physics::Collider* other) {
  ShowGlow(true);
  if (!IsGravityVolume(other)) return;
  GravityField* field = FieldOf(other);
  if (field) stageTime = 1;
  engine::physics::PhysicsWorld* physics = other->physicsWorld();
  if (!physics) return;
  if (heldSlot_ != kNotHeld && heldIn_ != physics->id()) Unhold();  // volumes of a world gone
  // Debris where systems bunch sits in a dozen fields at once: room for them all in one go
  // rather than growing a step at a time (the pool keeps it for the next life).
  if (heldBy_.capacity() == 0) heldBy_.reserve(16);
  auto at = std::lower_bound(heldBy_.begin(), heldBy_.end(), other->serial(),
                             [](const HeldBy& h, std::uint32_t s) { return h.serial < s; });
  heldBy_.insert(at, HeldBy{other, other->serial(), field, true});
  if (heldSlot_ == kNotHeld) {
    heldSlot_ = Held().size();
    Held().push_back(this);
    heldIn_ = physics->id();
    static const char kPullKey = 0;  // one pass for all asteroids of a physics world
    physics->AfterEachStep(&kPullKey, [id = physics->id()] { PullAll(id); });
  }
}

void AsteroidBody::OnTriggerExit(engine::physics::Collider* other) {
  auto it = std::find_if(heldBy_.begin(), heldBy_.end(), [&](const HeldBy& h) { return h.volume == other; });
  if (it == heldBy_.end()) return;
  heldBy_.erase(it);
  if (heldBy_.empty()) Unhold();
}

void AsteroidBody::OnDestroy() { Unhold(); }

std::vector<AsteroidBody*>& AsteroidBody::Held() {
  static std::vector<AsteroidBody*> held;
  return held;
}

void AsteroidBody::Unhold() {
  heldBy_.clear();
  if (heldSlot_ == kNotHeld) return;
  auto& held = Held();
  held[heldSlot_] = held.back();
  held[heldSlot_]->heldSlot_ = heldSlot_;
  held.pop_back();
  heldSlot_ = kNotHeld;
}

// What a stay from each volume did, in the order the stays came: several fields pulling at once
// sum their capture time in that order, and the glow pulses once per field.
// One already on its way into a planet (captured, glow red) is left alone: nothing a pull changes
// is shown or read again before the pool resets it.
void AsteroidBody::PullAll(std::uint64_t physicsId) {
  for (AsteroidBody* a : Held())
    if (a->heldIn_ == physicsId && !(a->absorbed && a->captureTime <= 0) && !a->removed() &&
        !a->node()->destroyed())
      a->Pull();
}

std::span<GravityField* const> AsteroidBody::PulledThisFrame() const {
  if (planetGravityFrame_ != engine::Time::frameCount) return {};
  return planetGravity;
}

void AsteroidBody::Pull() {
  static std::uint64_t pulls = 0;
  const std::uint64_t mark = ++pulls;
  // Left from a frame whose LateUpdate it missed (parked while still held): those fields may be
  // gone by now.
  if (planetGravityFrame_ != engine::Time::frameCount) {
    planetGravity.clear();
    planetGravityFrame_ = engine::Time::frameCount;
  }
  for (GravityField* f : planetGravity)  // listed by an earlier step of this frame
    if (!f->removed()) f->listedBy = mark;
  // Kept in locals over the loop: the stores to the fields would otherwise be redone for every
  // field, as the compiler cannot tell the asteroid from the field it reads.
  bool pulled = false;
  float capture = captureTime, pulse = shift, swing = delta;
  const float dt = engine::Time::deltaTime;
  for (HeldBy& h : heldBy_) {
    if (h.fresh) {
      h.fresh = false;
      continue;
    }
    GravityField* field = h.field.get();
    if (!field) {
      field = FieldOf(h.volume);  // taken off its volume; another may have come
      if (!field) continue;
      h.field = field;
    }
    capture -= dt * field->power;
    PulseShade(capture, pulse, swing);
    pulled = true;
    if (field->listedBy != mark) {
      field->listedBy = mark;
      planetGravity.push_back(field);
    }
  }
  if (!pulled) return;
  stageTime = 1;
  captureTime = capture;
  shift = pulse;
  delta = swing;
  SetGlowColor(GlowOf(capture, pulse));
}

// What GetComponent<GravityField> on the volume's node would give, remembered for all asteroids:
// debris bunched where systems overlap enters dozens of fields at once. A field added later
// comes after the one found, so that one stays the answer while it lives, is not removed and
// sits on the volume's node; a volume made again at a freed address fails that test.
GravityField* AsteroidBody::FieldOf(engine::physics::Collider* volume) {
  static std::unordered_map<const engine::physics::Collider*, engine::Handle<GravityField>> known;
  if (auto it = known.find(volume); it != known.end())
    if (GravityField* f = it->second.get(); f && f->node() == volume->node()) return f;
  GravityField* f = volume->node()->GetComponent<GravityField>();
  if (known.size() > 4096) known.clear();  // volumes come and go over a long run
  if (f) known[volume] = f;
  else known.erase(volume);
  return f;
}

void AsteroidBody::Update() {
  const float dt = engine::Time::deltaTime;
  if (absorbed) {
    PlanetSystem* target = Live(targetPlanet);
    if (!target) {
      HitOnPlanet();
      return;
    }
    towardCount += dt * 0.5f;
    const glm::vec3 goal = target->node()->Position();
    const glm::vec3 here = node()->Position();
    const glm::vec3 now = here + (goal - here) * std::min(towardCount, 1.0f);
    node()->SetPosition(now);
    if (line) {
      line->SetPosition(0, now);
      line->SetPosition(1, goal);
    }
    if (glm::distance(now, goal) < 0.15f || towardCount >= 1) HitOnPlanet();
    return;
  }
  stageTime -= dt;
  if (glowShown() && stageTime < 0) ResetColor();
  lifeTime -= dt;
  if (lifeTime < 0) ReturnToPool();
}

void AsteroidBody::LateUpdate() {
  const float dt = engine::Time::deltaTime;
  if (speed != 0 && dt > 0) node()->SetPosition(node()->Position() + direction * speed * dt);
  if (image) {
    // The turn is the same every frame at a steady frame time: its quaternion is kept.
    const float degrees = dt * selfRotateSpeed * 36.0f;
    if (degrees != spinDegrees_) {
      spinDegrees_ = degrees;
      spin_ = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
    }
    image->SetLocalRotation(image->LocalRotation() * spin_);
  }
  if (absorbed) return;
  if (captureTime <= 0) {
    if (PlanetSystem* p = FindClosestPlanet()) {
      targetPlanet = p;
      AbsorbedBy(p);
      return;
    }
  }
  planetGravity.clear();
}

void AsteroidBody::ShowGlow(bool on) {
  if (effect) effect->SetEnabled(on);
  if (glowSprite) glowSprite->SetEnabled(on);
}

void AsteroidBody::SetGlowColor(const engine::Color& c) {
  if (effect) effect->color = c;
  if (glowSprite) glowSprite->SetColor(c);
}

void AsteroidBody::ReturnLine() {
  if (line) BufferControl::Release(line->node());
  line = nullptr;
}

void AsteroidBody::ReturnToPool() {
  ReturnLine();
  absorbed = false;
  planetGravity.clear();
  targetPlanet.reset();
  BufferControl::Release(node());
}
