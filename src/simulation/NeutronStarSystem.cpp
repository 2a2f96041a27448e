/*
 * Lets a neutron star's beams burn what they touch. Bind hooks the beam's enter and stay contacts
 * to this component, and both run the same handler while hits are enabled. Asteroids get a burst
 * and are told of the hit; other stars' bodies take damage by beam power and frame time and show a
 * spark where a beam meets them. The power is fixed once, at Start or at the first burning
 * contact.
 */
#include "simulation/NeutronStarSystem.h"

#include <algorithm>

#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "simulation/AsteroidBody.h"
#include "simulation/GravityField.h"
#include "simulation/EffectControl.h"
#include "simulation/NeutronStarBeam.h"
#include "simulation/NeutronStarControl.h"
#include "simulation/PlanetBody.h"
#include "simulation/PlanetSystem.h"
#include "simulation/PrefabControl.h"

using GameDefine::PlanetType;

void NeutronStarSystem::Awake() { OnMessage("PlanetBeamHitEnable", &NeutronStarSystem::PlanetBeamHitEnable); }

void NeutronStarSystem::Bind() {
  // Control and its beam must be set before this call, or nothing is hooked up.
  if (!control || !control->beam) return;
  control->beam->onBeamHit = [this](engine::physics::Collider* v) { OnBeamHit(v); };
  control->beam->onBeamStay = [this](engine::physics::Collider* v) { OnBeamStay(v); };
  // The beam burns bodies and asteroids only.
  control->beam->IgnoreTriggersFrom(engine::Component::kTriggerEnter | engine::Component::kTriggerStay,
                                    engine::Layers::Bit(engine::Layers::NameToLayer(GravityField::kCollisionLayer)));
}

std::uint64_t NeutronStarSystem::BeamPower(std::uint64_t mass, float selfRotateSpeed) {
  const float t = std::clamp(selfRotateSpeed, 0.0f, 1.0f);
  const float f = 0.025f + (1 - 0.025f) * t;
  // Only whole steps of 2500 count: a mass of 1,000,000 gives 400, so before the cap the power is
  // 10 without spin and 400 at spin 1 or more.
  const std::uint64_t m = mass / 2500;
  const float v = f * static_cast<float>(m);
  // Written as a negated test so that NaN also ends here and a value too large never reaches the
  // integer cast.
  if (!(v < static_cast<float>(kMaxBeamPower))) return kMaxBeamPower;
  return v > 0 ? static_cast<std::uint64_t>(v) : 0;
}

void NeutronStarSystem::Start() { FixBeamPower(); }

// Physics steps run before Start in a frame, so a beam may touch something first: the power is
// fixed at whichever comes first, and only once.
void NeutronStarSystem::FixBeamPower() {
  if (powerFixed_) return;
  if (!detail && myPlanet) detail = myPlanet->detailAs<GameDefine::NeutronDetail>();
  // powerFixed_ stays false here, so a later call tries again.
  if (!detail) return;
  beamPower = BeamPower(detail->mass, detail->selfRotateSpeed);
  powerFixed_ = true;
}

void NeutronStarSystem::OnBeamHit(engine::physics::Collider* volume) {
  if (isBeamHitEnable) FindHitedObject(volume);
}

void NeutronStarSystem::OnBeamStay(engine::physics::Collider* volume) {
  if (isBeamHitEnable) FindHitedObject(volume);
}

void NeutronStarSystem::FindHitedObject(engine::physics::Collider* volume) {
  if (!volume || !volume->node() || !myPlanet) return;
  engine::Node* hitNode = volume->node();
  PlanetBody* body = hitNode->GetComponent<PlanetBody>();
  if (!body) {
    AsteroidBody* rock = hitNode->GetComponent<AsteroidBody>();
    if (rock && !rock->absorbed) {
      ExplosionEffect(hitNode->Position(), 1);
      rock->HitByNeutronStarBeam();
    }
    return;
  }
  PlanetSystem* victim = body->planet;
  if (!victim || victim == myPlanet || !victim->hasDetail()) return;
  if (victim->isSameSolar(myPlanet) || !victim->isAlive()) return;
  if (victim->type() == PlanetType::blackhole || victim->type() == PlanetType::neutron) return;

  FixBeamPower();
  auto damage = static_cast<std::uint64_t>(engine::Time::deltaTime * static_cast<float>(beamPower));
  // The cast cuts off fractions, so power 20 over 0.02 s would do nothing; each burning contact
  // costs at least 1.
  if (damage == 0) damage = 1;
  victim->DamageByOthers(damage);

  // Where the beam meets the body: cast along each beam in turn.
  auto* physics = engine::physics::PhysicsWorld::Of(node()->world());
  if (!physics || !control || !control->beam) return;
  const glm::vec3 origin = node()->Position();
  for (engine::Node* end : control->beam->endPoint) {
    if (!end) continue;
    const glm::vec3 dir = end->Position() - origin;
    if (glm::dot(dir, dir) < 1e-12f) continue;
    if (const auto hit = physics->RaycastNode({origin, dir}, *body->node())) {
      ExplosionEffect(hit->point, 2);
      // One spark at most per contact; if neither ray meets the body, the damage stands without
      // one.
      return;
    }
  }
}

void NeutronStarSystem::ExplosionEffect(const glm::vec3& position, int index) {
  if (!PrefabControl::share) return;
  EffectControl* fx = PrefabControl::share->GetExplosion(index == 2 ? 2 : 1);
  if (!fx) return;
  fx->node()->SetPosition(position);
  // Played only after the move, because explosion particles stay where they were emitted.
  fx->Play();
}
