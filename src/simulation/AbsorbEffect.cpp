/*
 * Runs a particle stream between two systems: the emitter follows the source each frame, while a
 * loop keeps turning the particles' pull towards the target. StartAbsorb sets everything up and
 * starts that loop; when either end is gone or inactive, the loop calls Stop. Stopping lets the
 * stream run dry before the node goes back to its pool, and stopping_ marks that phase.
 */
#include "simulation/AbsorbEffect.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/gfx/ParticleSystem.h"
#include "engine/physics/SphereCollider.h"
#include "simulation/BufferControl.h"
#include "simulation/PlanetBody.h"
#include "simulation/PlanetSystem.h"

using GameDefine::PlanetType;

void AbsorbEffect::Awake() { effect = node()->GetComponentInChildren<engine::gfx::ParticleSystem>(true); }

void AbsorbEffect::StartAbsorb(PlanetSystem* targetPlanet, PlanetSystem* sourcePlant, bool isWeak) {
  if (!effect) effect = node()->GetComponentInChildren<engine::gfx::ParticleSystem>(true);
  target = targetPlanet;
  source = sourcePlant;
  stopping_ = false;
  if (!effect || !targetPlanet || !sourcePlant) return;

  const float r = std::min(targetPlanet->PlanetRadius(), sourcePlant->PlanetRadius());
  // Slightly inside the smaller body, within limits: radii 1.5 and 0.9 give 0.8, while a radius of
  // 0.25 is raised to 0.2.
  effect->shape.radius = std::clamp(r - 0.1f, 0.2f, 2.0f);
  // Particles that reach the absorbing body are taken there.
  ReleaseTrigger();
  if (targetPlanet->body && targetPlanet->body->sphere) {
    engine::physics::SphereCollider* volume = targetPlanet->body->sphere;
    keepVolume_ = volume->shared_from_this();
    keepVolumeNode_ = volume->node()->shared_from_this();
    effect->trigger.colliders.push_back(volume);
  }
  effect->trigger.enabled = true;
  node()->SetPosition(sourcePlant->node()->Position());
  // Must precede ConfigEffectAmount, which reads the weakEffectAmount chosen here: a weak stream
  // into a black hole gets 20 particles.
  ConfigEffectDetail(targetPlanet->type());
  ConfigEffectAmount(isWeak);

  effect->Clear();
  effect->Play();
  // Ends the loop of an earlier start, so that two never run at once.
  if (pull_) StopSequence(pull_);
  pull_ = StartSequence(PullLoop());
}

void AbsorbEffect::ConfigEffectDetail(PlanetType planetType) {
  if (!effect) return;
  effect->main.loop = true;
  switch (planetType) {
    case PlanetType::neutron: weakEffectAmount = 10; effect->main.duration = 1.2f; break;
    case PlanetType::blackhole: weakEffectAmount = 20; effect->main.duration = 0.7f; break;
    default: weakEffectAmount = 2; effect->main.duration = 1.5f; break;
  }
}

void AbsorbEffect::ConfigEffectAmount(bool isWeak) {
  isWeakEffect = isWeak;
  if (effect) effect->main.maxParticles = isWeak ? weakEffectAmount : kStrongAmount;
}

engine::Sequence AbsorbEffect::PullLoop() {
  for (;;) {
    PlanetSystem* t = target.get();
    PlanetSystem* s = source.get();
    if (!t || !s || !t->node()->activeInHierarchy() || !s->node()->activeInHierarchy()) {
      pull_ = {};  // this loop ends itself; Stop must not cancel it from inside
      Stop();
      co_return;
    }
    if (effect) {
      glm::vec3 to = t->node()->Position() - node()->Position();
      const float len = glm::length(to);
      // A pull of constant strength 6, whatever the distance: an offset of (3, 0, 4) gives (3.6,
      // 0, 4.8). The length test avoids dividing by zero when both ends coincide.
      to = len > 1e-6f ? to / len * 6.0f : glm::vec3(0);
      effect->forceOverLifetime.enabled = true;
      effect->forceOverLifetime.space = engine::gfx::ParticleSystem::Space::World;
      effect->forceOverLifetime.x = to.x;
      effect->forceOverLifetime.y = to.y;
      effect->forceOverLifetime.z = to.z;
    }
    co_await engine::WaitSeconds(0.1);
  }
}

// Repeated calls while winding down do nothing, so the node is released once.
void AbsorbEffect::Stop() {
  if (stopping_) return;
  stopping_ = true;
  if (pull_) {
    StopSequence(pull_);
    pull_ = {};
  }
  StartSequence(StopRoutine());
}

engine::Sequence AbsorbEffect::StopRoutine() {
  if (effect) {
    effect->main.loop = false;
    co_await engine::WaitUntil([this] { return !effect || effect->isStopped(); });
  }
  co_await engine::WaitSeconds(2);
  target.reset();
  source.reset();
  ReleaseTrigger();
  // Cleared before the release, so the node enters the pool ready for its next use.
  stopping_ = false;
  BufferControl::Release(node());
}

void AbsorbEffect::ReleaseTrigger() {
  if (effect) effect->trigger.colliders.clear();
  keepVolume_.reset();
  keepVolumeNode_.reset();
}

void AbsorbEffect::Update() {
  if (PlanetSystem* s = source.get()) node()->SetPosition(s->node()->Position());
}
