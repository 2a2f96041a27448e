/*
 * Drains hit points from foreign bodies inside a star's volume, frame by frame. OnTriggerEnter
 * filters the arrivals and AdsorbSeqeunce records each accepted victim in Effects, with a matter
 * stream if it is a star. Update walks that list to apply damage, and OnTriggerExit stops the
 * stream and drops the entry. Effects is the shared state, holding at most one entry per victim.
 */
#include "simulation/DamageField.h"

#include <algorithm>

#include "engine/Layers.h"
#include "engine/Time.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "simulation/AbsorbEffect.h"
#include "simulation/AsteroidBody.h"
#include "simulation/GravityField.h"
#include "simulation/PlanetBody.h"
#include "simulation/PlanetSystem.h"
#include "simulation/PrefabControl.h"
#include "simulation/SunControl.h"

using GameDefine::PlanetType;

namespace {
bool IsStarKind(PlanetType t) { return t == PlanetType::sun || t == PlanetType::neutron || t == PlanetType::blackhole; }

// Drain divisors and small-field scales by the draining body's kind: {star victim, other victim}.
struct Rates {
  float starDivisor, planetDivisor, starSmall, planetSmall;
};
// A smaller divisor drains faster. A neutron star with 60000 hit points takes 60000 / 300 = 200 a
// second from a star and 60000 / 1200 = 50 from another body.
Rates RatesOf(PlanetType t) {
  switch (t) {
    case PlanetType::neutron: return {300, 1200, 20, 10};
    case PlanetType::blackhole: return {240, 960, 30, 15};
    default: return {360, 1440, 10, 5};
  }
}
}  // namespace

PlanetSystem* DamageField::BodyOf(engine::physics::Collider* volume) {
  if (!volume || !volume->node()) return nullptr;
  PlanetBody* body = volume->node()->GetComponent<PlanetBody>();
  return body ? body->planet : nullptr;
}

// The pointer leads into the Effects vector, so it must not be kept across a push_back or erase.
DamageField::Entry* DamageField::Find(const PlanetSystem* victim) {
  for (Entry& e : Effects)
    if (e.victim.get() == victim) return &e;
  return nullptr;
}

void DamageField::Awake() {
  // Only bodies are drained: the debris and fields crossing the volume need no call.
  IgnoreTriggersFrom(kTriggerEnter | kTriggerExit,
                     engine::Layers::Mask({AsteroidBody::kCollisionLayer, GravityField::kCollisionLayer}));
}

void DamageField::OnTriggerEnter(engine::physics::Collider* other) {
  PlanetSystem* body = BodyOf(other);
  if (!body || !myPlanet || body == myPlanet || !body->hasDetail()) return;
  // A body already listed is refused, so a repeated enter call does not start a second stream for
  // it.
  if (body->isSameSolar(myPlanet) || Find(body)) return;
  AdsorbSeqeunce(body);
}

void DamageField::OnTriggerExit(engine::physics::Collider* other) {
  PlanetSystem* body = BodyOf(other);
  if (!body) return;
  auto it = std::find_if(Effects.begin(), Effects.end(), [&](const Entry& e) { return e.victim.get() == body; });
  if (it == Effects.end()) return;
  // The effect may have been handed back and be serving another victim by now, so it is stopped
  // only if its source is still this body. This must precede the erase, which discards the handle.
  if (AbsorbEffect* fx = it->effect.get(); fx && fx->source.get() == body) fx->Stop();
  Effects.erase(it);
}

void DamageField::AdsorbSeqeunce(PlanetSystem* otherPlanet) {
  if (!otherPlanet || !myPlanet || !otherPlanet->hasDetail() || !myPlanet->hasDetail()) return;
  const PlanetType victimKind = otherPlanet->type();
  // Neutron stars and black holes are never victims, and the next check lets only star kinds
  // drain.
  if (victimKind == PlanetType::neutron || victimKind == PlanetType::blackhole) return;
  if (!IsStarKind(myPlanet->type())) return;

  Entry entry;
  entry.victim = otherPlanet;
  if (SunControl* star = otherPlanet->node()->GetComponent<SunControl>()) {
    AbsorbEffect* fx = PrefabControl::share ? PrefabControl::share->GetAbsorbEffect() : nullptr;
    if (fx && fx->effect) {
      fx->ConfigEffectAmount(true);
      // The stream starts in the victim's colours: its main colour, then its dark colour, then
      // the template's last colour; the template's alpha keys stay.
      auto& keys = fx->effect->colorOverLifetime.color.colorKeys;
      if (star->detail && keys.size() >= 3) {
        // Times and the third key are copied out first, because the assignment below replaces the
        // vector they live in.
        const float t0 = keys[0].time, t1 = keys[1].time;
        const auto third = keys[2];
        keys = {{star->detail->mainColor.color(), t0}, {star->detail->subColor.color(), t1}, third};
      }
      const bool isWeak = otherPlanet->detail()->HP >= myPlanet->detail()->HP;
      fx->StartAbsorb(myPlanet, otherPlanet, isWeak);
    }
    entry.effect = fx;
    // A star for which no effect was obtained counts as an ordinary victim, so Update applies the
    // planet rates to it.
    entry.isStar = fx != nullptr;
  }
  // Overwriting an existing entry keeps the list free of duplicates and the victim in its place.
  if (Entry* old = Find(otherPlanet))
    *old = entry;
  else
    Effects.push_back(entry);
}

void DamageField::Update() {
  if (!myPlanet || !myPlanet->hasDetail() || Effects.empty()) return;
  const Rates rates = RatesOf(myPlanet->type());
  const float dt = engine::Time::deltaTime;
  // DamageByOthers may deactivate victims but never changes this list, so plain iteration holds.
  for (std::size_t i = 0; i < Effects.size(); ++i) {
    Entry& e = Effects[i];
    PlanetSystem* v = e.victim.get();
    // An entry whose handle is empty is passed over here, not removed.
    if (!v || !v->hasDetail()) continue;
    // Read again for each victim, since AddHP below can raise it during the same loop.
    const std::uint64_t H = myPlanet->detail()->HP;
    const std::uint64_t h = v->detail()->HP;
    if (e.isStar) {
      AbsorbEffect* fx = e.effect.get();
      if (fx && fx->source.get() != v) fx = nullptr;  // already handed back to the pool
      const bool weak = h >= H;
      if (fx && fx->isWeakEffect != weak) fx->ConfigEffectAmount(weak);
      // Only a victim with fewer hit points takes damage scaled to H. An equal or stronger one
      // falls through to SmallFieldDamage.
      if (h < H) {
        // The cast drops fractions. With dt 0.02 and divisor 360, H = 36000 gives 2 points, but H
        // = 9000 gives 0.5, cut to 0, and SmallFieldDamage takes over.
        const auto damage = static_cast<std::uint64_t>(dt * static_cast<float>(H) / rates.starDivisor);
        if (damage > 0) {
          v->DamageByOthers(damage);
          // A tenth of the damage returns to the drainer: 25 gives 2, and anything under 10 gives
          // nothing.
          if (damage >= 10) myPlanet->AddHP(damage / 10);
          continue;
        }
      }
      v->SmallFieldDamage(rates.starSmall);
    } else {
      // Same scheme with the slower divisor, but the drainer gains no hit points from these
      // victims.
      if (h < H) {
        const auto damage = static_cast<std::uint64_t>(dt * static_cast<float>(H) / rates.planetDivisor);
        if (damage > 0) {
          v->DamageByOthers(damage);
          continue;
        }
      }
      v->SmallFieldDamage(rates.planetSmall);
    }
  }
}
