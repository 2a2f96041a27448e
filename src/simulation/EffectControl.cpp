#include "simulation/EffectControl.h"

#include "platform/StateManager.h"
#include "engine/Node.h"
#include "engine/audio/AudioSource.h"
#include "engine/gfx/ParticleSystem.h"
#include "simulation/BufferControl.h"

// The particles may sit on a child turned to face the right way (the ring of slot 4).
void EffectControl::Awake() {
  effect = node()->GetComponentInChildren<engine::gfx::ParticleSystem>(true);
  sound = node()->GetComponent<engine::audio::AudioSource>();
}

void EffectControl::Play() {
  if (!effect) effect = node()->GetComponentInChildren<engine::gfx::ParticleSystem>(true);
  if (effect) {
    effect->Clear();
    effect->Play();
  }
  played_ = true;
  if (sound) {
    // The player's preference decides; before the preferences exist the default (on) holds.
    StateManager* state = StateManager::shareIfExists();
    if (!state || state->IsSoundOn()) sound->Play();
  }
}

void EffectControl::PlayRing(float radius, float range) {
  if (effect) {
    effect->shape.radius = radius;
    effect->shape.donutRadius = range;
  }
  Play();
}

void EffectControl::Update() {
  // Only once played: a freshly taken effect that was not played yet is not returned.
  if (!played_) return;
  if (!effect || effect->isStopped()) {
    played_ = false;
    BufferControl::Release(node());
  }
}
