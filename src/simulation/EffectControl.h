#pragma once
#include <string>

#include "engine/Component.h"

namespace engine::gfx {
class ParticleSystem;
}

// A pooled one-shot effect (explosions, bursts): plays its particles and sound once and goes
// back to the pool when the particles are gone.
class EffectControl : public engine::Component {
 public:
  engine::gfx::ParticleSystem* effect = nullptr;  // taken from its node on creation
  // The one-shot sound of the node; empty means none.
  std::string sound;
  float soundVolume = 1.0f;

  void Awake() override;
  void Play();
  // Plays as a ring: emission radius and donut radius.
  void PlayRing(float radius, float range);
  void Update() override;

 private:
  bool played_ = false;
};
