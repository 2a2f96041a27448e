/*
 * Turns trigger events on a body's sphere into game effects. Entry reports the collider to the
 * black hole callback and then handles an asteroid crash, while a stay handles contact between two
 * bodies and reports it through onPlanetHitPlanet. Awake has to find the sphere before Config can
 * size it, and until Config sets the planet, events are ignored.
 */
#include "simulation/PlanetBody.h"

#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/os/Os.h"
#include "engine/physics/SphereCollider.h"
#include "simulation/PlanetSystem.h"
#include "simulation/PrefabControl.h"
#include "simulation/AsteroidBody.h"
#include "simulation/EffectControl.h"
#include "simulation/GravityField.h"
#include "simulation/PlanetImpactEffect.h"

using GameDefine::PlanetType;

namespace {
bool IsBlackHole(const PlanetSystem* p) { return p && p->hasDetail() && p->type() == PlanetType::blackhole; }
}  // namespace

void PlanetBody::Awake() {
  sphere = node()->GetComponent<engine::physics::SphereCollider>();
  // Contact between bodies is all a stay does: a body stays inside fields and among debris for
  // long, and those need no call.
  IgnoreTriggersFrom(kTriggerStay, engine::Layers::Mask({AsteroidBody::kCollisionLayer, GravityField::kCollisionLayer}));
}

void PlanetBody::Config(PlanetSystem* p) {
  planet = p;
  if (sphere && planet) sphere->SetRadius(planet->detail()->radius);
  if (sphere) isCollisionEnable = sphere->enabled();
}

void PlanetBody::CollisionEnable(bool state) {
  isCollisionEnable = state;
  if (sphere) sphere->SetEnabled(state);
}

void PlanetBody::OnTriggerEnter(engine::physics::Collider* other) {
  if (!other || !planet) return;
  if (onHitBlackHole) onHitBlackHole(other);
  if (auto* asteroid = other->node()->GetComponent<AsteroidBody>(); asteroid && !asteroid->absorbed) {
    if (!IsBlackHole(planet)) {
      // An asteroid of mass 1000 does 40 damage. A black hole takes none and shows no explosion,
      // but the asteroid still crashes on it.
      planet->DamageByOthers(asteroid->mass / 25);
      if (PrefabControl::share)
        if (EffectControl* fx = PrefabControl::share->GetExplosion(0)) {
          fx->node()->SetPosition(asteroid->node()->Position());
          fx->Play();
        }
    }
    // Comes last, after the asteroid's mass and position have been read.
    asteroid->CrashOnPlanet(planet);
  }
}

void PlanetBody::OnTriggerStay(engine::physics::Collider* other) {
  if (!other || !planet || IsBlackHole(planet)) return;
  PlanetBody* otherBody = other->node()->GetComponent<PlanetBody>();
  if (!otherBody || !otherBody->planet || IsBlackHole(otherBody->planet)) return;
  PlanetSystem* otherPlanet = otherBody->planet;
  // The smaller body of a pair shows nothing, which avoids a doubled effect when both get the
  // call.
  if (effectCount == 0 && planet->PlanetRadius() >= otherPlanet->PlanetRadius() && PrefabControl::share)
    if (PlanetImpactEffect* fx = PrefabControl::share->GetImpactEffect()) fx->ApplyEffect(planet, otherPlanet);
  effectCount += 1;
  // The limit, 3 to 5, is drawn anew each time: a count of 3 resets with a chance of 1 in 3, 4
  // with 2 in 3, and 5 for certain. Only the effect is thinned out this way; the callback below
  // runs on every stay.
  if (effectCount >= engine::Os::Get().random().Range(3, 6)) effectCount = 0;
  if (onPlanetHitPlanet) onPlanetHitPlanet(otherPlanet);
}
