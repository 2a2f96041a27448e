/*
 * Runs a live body around one record: it attaches satellites, rings and belts, passes radius
 * changes on to them, applies damage and healing, and builds a still copy of the body. Awake has
 * to find the body and gravity volumes before FinishConfigure can set them up, and ConfigDetail
 * has to store a record before anything reads detail(), which is the front of a vector. Hits come
 * in through the body volume's callback and lower HP in DamageByOthers. At zero HP the node is
 * switched off, and that inactive state is what isDestroy tests.
 */
#include "simulation/PlanetSystem.h"

#include <algorithm>

#include "engine/Layers.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/os/Os.h"
#include "model/LayerTools.h"
#include "model/Planet.h"
#include "simulation/Creator.h"
#include "simulation/PlanetBody.h"
#include "simulation/PlanetRotation.h"
#include "simulation/PrefabControl.h"
#include "simulation/RingControl.h"
#include "simulation/SolarSystem.h"
#include "simulation/SubPlanetSystem.h"
#include "simulation/GravityField.h"
#include "simulation/AsteroidBelt.h"
#include "simulation/EffectControl.h"
#include "simulation/InitialPlanetControl.h"
#include "simulation/MoveOnOrbit.h"
#include "engine/gfx/MeshRenderer.h"

using GameDefine::PlanetType;

// The offset is added to the body radius to give the satellites' base radius: a black hole of
// radius 1 starts them from 4.5.
float PlanetSystem::SatelliteOffset(PlanetType type) {
  if (type == PlanetType::neutron) return 2.0f;
  if (type == PlanetType::blackhole) return 3.5f;
  return 0.0f;
}

float PlanetSystem::BeltOffset(PlanetType type) { return type == PlanetType::neutron ? 2.5f : 0.0f; }

void PlanetSystem::Awake() {
  if (engine::Node* f = node()->Find("GravityField")) field = f->GetComponent<GravityField>();
  if (engine::Node* b = node()->Find("Body")) body = b->GetComponent<PlanetBody>();
  // The callback holds a bare this pointer, so it is valid only while this component lives.
  if (body) body->onPlanetHitPlanet = [this](PlanetSystem* other) { OnPlanetHitPlanet(other); };
  OnMessage("ConfigMySolar", &PlanetSystem::ConfigMySolar);
  OnMessage("ConfigSunPosition", &PlanetSystem::ConfigSunPosition);
  OnMessage("PlanetCollisionEnable", &PlanetSystem::PlanetCollisionEnable);
}

void PlanetSystem::ConfigDetail(std::shared_ptr<GameDefine::PlanetDetail> d) {
  // Clearing first keeps planetDetail at one entry at most. hasDetail tests only the count, so d
  // must not be null.
  ClearDetail();
  planetDetail.push_back(std::move(d));
}

// Needs a stored record. Attachments added afterwards count in PlanetAllocatedRadius only once
// CalculateAllocateRadius runs again.
void PlanetSystem::FinishConfigure() {
  if (body) body->Config(this);
  if (field) field->Config(this);
  CalculateAllocateRadius();
}

void PlanetSystem::ConfigSunPosition(engine::Node* position) { sunPosition = position; }

void PlanetSystem::ConfigMySolar(SolarSystem* solar) { mySolar = solar; }

// Two bodies that both lack a system are not in the same one: a missing handle on either side
// gives false.
bool PlanetSystem::isSameSolar(const PlanetSystem* other) const {
  if (!other || !mySolar || !other->mySolar) return false;
  return mySolar.get() == other->mySolar.get();
}

bool PlanetSystem::isSameSolar(const SolarSystem* other) const {
  if (!other || !mySolar) return false;
  return mySolar.get() == other;
}

// A body under an inactive parent also counts as destroyed, because the whole chain of parents is
// tested.
bool PlanetSystem::isAlive() const { return node() && node()->activeInHierarchy(); }

bool PlanetSystem::isCollisionEnable() const { return body && body->isCollisionEnable; }

// Takes the largest reach, not the sum. With body radius 0.6, a satellite reach of 1.1 and a ring
// at scale 0.6 (radius 1.2), the result is 1.2, or 1.5 if the body is a neutron star.
void PlanetSystem::CalculateAllocateRadius() {
  float r = detail()->radius;
  for (const SubPlanetSystem* s : subPlanets) r = std::max(r, s->allocatedRadius);
  for (const RingControl* ring : rings) r = std::max(r, ring->Radius());
  for (const AsteroidBelt* b : asteroidBelts) r = std::max(r, b->BeltRadius());
  if (type() == PlanetType::neutron) r = std::max(r, 1.5f);
  if (type() == PlanetType::blackhole) r = std::max(r, 2.0f);
  PlanetAllocatedRadius = r;
}

void PlanetSystem::ConfigPlanetSelfRotation() {
  if (auto* rot = node()->GetComponent<PlanetRotation>()) rot->rotateSpeed = detail()->selfRotateSpeed;
}

void PlanetSystem::PlanetSelfRotationPause(bool state) {
  if (auto* rot = node()->GetComponent<PlanetRotation>()) rot->isPause = state;
}

void PlanetSystem::ReConfigRotationAxis() { engine::Send(node(), "ConfigPlanetAxis", detail()->axis.angle()); }

void PlanetSystem::AddSubPlanet(SubPlanetSystem* sub, bool isAdd, bool isSetSunPosition) {
  if (!sub) return;
  sub->node()->SetParent(node());
  sub->node()->SetLocalPosition({0, 0, 0});
  sub->ConfigPlanet(detail()->radius + SatelliteOffset(type()), -1);
  sub->ConfigPlanetSelfRotation();
  subPlanets.push_back(sub);
  // Pass isAdd as false for a satellite that is already in the record, or it would be listed
  // twice.
  if (isAdd) detail()->subPlanet.push_back(sub->detail);
  if (isSetSunPosition) engine::Broadcast(sub->node(), "ConfigSunPosition", sunPosition.get());
}

void PlanetSystem::AddRing(RingControl* ring, bool isAdd, bool isSetSunPosition) {
  if (!ring) return;
  engine::Node* n = ring->node();
  n->SetParent(node());
  n->SetLocalPosition({0, 0, 0});
  n->SetLocalEulerAngles(ring->detail->axis.angle());
  n->SetLocalScale(detail()->radius + 0.15f * static_cast<float>(rings.size()));
  rings.push_back(ring);
  if (isAdd) detail()->rings.push_back(ring->detail);
  if (isSetSunPosition) engine::Broadcast(n, "ConfigSunPosition", sunPosition.get());
}

void PlanetSystem::AddAsteroidBet(AsteroidBelt* belt, bool isAdd) {
  if (!belt) return;
  belt->node()->SetParent(node());
  belt->node()->SetLocalPosition({0, 0, 0});
  if (belt->beltbody) belt->beltbody->SetLocalEulerAngles(belt->detail->axis.angle());
  // The count is read before the belt is pushed, so the first belt gets index 0. For body radius 1
  // the first two belts lie at 1.2 and 1.45, and at 3.7 and 3.95 around a neutron star.
  belt->basicRadius =
      detail()->radius + 0.2f + 0.25f * static_cast<float>(asteroidBelts.size()) + BeltOffset(type());
  belt->AddAmount(-1);
  asteroidBelts.push_back(belt);
  if (isAdd) detail()->asteroids.push_back(belt->detail);
}

// Call this after the new radius has been written to the record. The allocated radius is worked
// out last because it reads the ring scales and belt radii changed here.
void PlanetSystem::OnPlanetRadiusChanged() {
  const float radius = detail()->radius;
  engine::Send(node(), "PlanetUpgrade", radius);
  for (SubPlanetSystem* s : subPlanets) s->ReconfigBaseRadius(radius + SatelliteOffset(type()));
  for (std::size_t i = 0; i < rings.size(); ++i)
    rings[i]->node()->SetLocalScale(radius + 0.13f * static_cast<float>(i));
  for (std::size_t i = 0; i < asteroidBelts.size(); ++i) {
    asteroidBelts[i]->basicRadius = radius + 0.2f + 0.25f * static_cast<float>(i) + BeltOffset(type());
    asteroidBelts[i]->Rebuild();
  }
  ReConfigPlanetSize();
  CalculateAllocateRadius();
}

void PlanetSystem::ReConfigPlanetSize() {
  if (body) body->Config(this);
  if (field) field->Config(this);
}

namespace {
// The copy is built from the record, so its satellites, spin and belt rocks would start over.
// Give every node of the copy the pose and merged mesh of its live twin (matched by name in
// child order) instead.
void CopyLivePose(const engine::Node& live, engine::Node& copy) {
  const auto* from = live.GetComponent<engine::gfx::MeshRenderer>();
  if (auto* to = copy.GetComponent<engine::gfx::MeshRenderer>(); from && to && from->mesh()) to->SetMesh(from->mesh());
  // Moving past each matched twin pairs equal names in order: the second child of a name takes the
  // pose of the second live one. A copy child without a twin keeps its built pose and does not
  // move next.
  std::size_t next = 0;
  for (const auto& c : copy.children()) {
    const auto& liveChildren = live.children();
    for (std::size_t i = next; i < liveChildren.size(); ++i) {
      const engine::Node& twin = *liveChildren[i];
      if (twin.name() != c->name()) continue;
      c->SetLocalPosition(twin.LocalPosition());
      c->SetLocalRotation(twin.LocalRotation());
      c->SetLocalScale(twin.LocalScale());
      CopyLivePose(twin, *c);
      next = i + 1;
      break;
    }
  }
}

// What moves a body by itself; the copy holds still in the pose it was given while it shrinks.
template <class T>
void Hold(engine::Node* copy) {
  for (T* t : copy->GetComponentsInChildren<T>(true)) t->SetEnabled(false);
}
}  // namespace

PlanetSystem* PlanetSystem::ConeImage() {
  // The source stops colliding while its copy is placed on the same spot. Its earlier state
  // returns at the end, whether or not a copy was made.
  const bool wasOn = isCollisionEnable();
  PlanetCollisionEnable(false);
  // Nodes are built by templates, not cloned: the copy is built again from the same record,
  // which gives the same look, and is switched off before it can take part in a physics step.
  PlanetSystem* copy = Creator::share ? Creator::share->CreatePlanet(detail()) : nullptr;
  if (copy) {
    copy->PlanetCollisionEnable(false);
    engine::Node* n = copy->node();
    // The copy has to be a root before its scale is set: only without a parent is the local scale
    // equal to the world scale taken from LossyScale.
    n->SetParent(nullptr);
    n->SetPosition(node()->Position());
    n->SetRotation(node()->Rotation());
    n->SetLocalScale(node()->LossyScale());
    CopyLivePose(*node(), *n);
    Hold<SubPlanetSystem>(n);
    Hold<MoveOnOrbit>(n);
    Hold<PlanetRotation>(n);
    Hold<AsteroidBelt>(n);
    Hold<InitialPlanetControl>(n);
    LayerTools::ChangeToLayer(engine::Layers::LayerToName(node()->layer()), n);
    engine::Broadcast(n, "ConfigSunPosition", sunPosition.get());  // lit like the source
  }
  PlanetCollisionEnable(wasOn);
  return copy;
}

void PlanetSystem::PlanetCollisionEnable(bool state) {
  if (body) body->CollisionEnable(state);
  if (field) field->FieldEnable(state);
  // The switch can arrive as a message before a record is stored, and type() would then read an
  // empty vector.
  if (hasDetail() && type() == PlanetType::neutron) engine::Send(node(), "PlanetBeamHitEnable", state);
}

void PlanetSystem::OnPlanetHitPlanet(PlanetSystem* other) {
  if (!other || !other->hasDetail()) return;
  const auto& o = *other->detail();
  const float total = static_cast<float>(o.mass + o.HP);
  // The other body's mass and HP together set the rate per second: a total of 120000 over a 0.025
  // s frame gives 25 points.
  const float damage = total / 120.0f * engine::Time::deltaTime;
  // The test also turns NaN into 0, since converting a negative or NaN float to an unsigned
  // integer is undefined.
  DamageByOthers(damage > 0 ? static_cast<std::uint64_t>(damage) : 0);
}

void PlanetSystem::DamageByOthers(std::uint64_t damage) {
  if (isDestroy()) return;
  auto& d = *detail();
  // Comparing first keeps the unsigned HP from wrapping: 8 damage on 5 HP gives 0.
  d.HP = damage < d.HP ? d.HP - damage : 0;
  if (d.HP == 0) {
    // Switched off before the explosion, so further damage returns at the isDestroy test and the
    // body explodes once.
    node()->SetActive(false);
    ExplosionEffect();
  }
}

void PlanetSystem::AddHP(std::uint64_t amount) {
  auto& d = *detail();
  GameDefine::Planet::AddMass(d.HP, amount);
  // Mass is the ceiling of HP, so healing stops there.
  if (d.HP > d.mass) d.HP = d.mass;
}

// HP is a whole number, so fractions gather here. With scale 2 and frames of 0.25 s each call adds
// 0.5, and every second call costs one point. One call takes one point at most and leaves the rest
// for later calls.
void PlanetSystem::SmallFieldDamage(float scale) {
  smallFieldDamage += engine::Time::deltaTime * scale;
  if (smallFieldDamage >= 1.0f) {
    smallFieldDamage -= 1.0f;
    DamageByOthers(1);
  }
}

void PlanetSystem::ExplosionEffect() {
  const PlanetType t = type();
  const bool compact = t == PlanetType::neutron || t == PlanetType::blackhole;
  const float speed = engine::Os::Get().random().Range(compact ? 7.0f : 1.5f, compact ? 10.0f : 4.0f);
  const glm::vec3 position = node()->Position();
  if (Creator::share) Creator::share->CreateAsteroidExplosion(position, speed, detail()->mass);
  // The slot has to lie within PrefabControl's range of 0 to 6, or GetExplosion returns null. The
  // effect hangs under otherZone rather than this node, so it still shows after the body is
  // switched off.
  const int slot = (t == PlanetType::neutron || t == PlanetType::sun) ? 6 : 5;
  if (PrefabControl::share)
    if (EffectControl* fx = PrefabControl::share->GetExplosion(slot)) {
      fx->node()->SetPosition(position);
      fx->Play();
    }
}

// Unlike DamageByOthers this plays no explosion, and it also drops the mass the body was earning.
void PlanetSystem::DamageByBlackHole() {
  if (isDestroy()) return;
  auto& d = *detail();
  d.earningMass = 0;
  d.HP = 0;
  node()->SetActive(false);
}

namespace {
// Earned mass counts only for bodies of the player's own system (GameDefine::Planet::masterSolar).
const bool kMasterSolarHook = [] {
  // The model's function slot is filled during static initialisation; the bool exists only to give
  // this lambda an initialiser to run in. Without a body or a masterSolar the answer is false.
  GameDefine::Planet::belongsToMasterSolar = [](const PlanetSystem* p) {
    return p && GameDefine::Planet::masterSolar && p->isSameSolar(GameDefine::Planet::masterSolar);
  };
  return true;
}();
}  // namespace
