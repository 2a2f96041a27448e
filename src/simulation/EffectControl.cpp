#include "simulation/EffectControl.h"

#include "economy/StateManager.h"
#include "engine/Node.h"
#include "engine/gfx/ParticleSystem.h"
#include "simulation/BufferControl.h"

// The particles may sit on a child turned to face the right way (the ring of slot 4).
void EffectControl::Awake() { effect = node()->GetComponentInChildren<engine::gfx::ParticleSystem>(true); }

void EffectControl::Play() {
  if (!effect) effect = node()->GetComponentInChildren<engine::gfx::ParticleSystem>(true);
  if (effect) {
    effect->Clear();
    effect->Play();
  }
  played_ = true;
  if (!sound.empty()) {
    StateManager* state = StateManager::shareIfExists();
    if (state && state->IsSoundOn()) {
      // Sound playback is wired in when the audio layer lands.
    }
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
