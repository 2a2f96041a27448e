#pragma once
#include "engine/Component.h"

namespace engine {
namespace gfx {
class ParticleSystem;
}
namespace audio {
class AudioSource;
}
}  // namespace engine

// A pooled one-shot effect (explosions, bursts): plays its particles and sound once and goes
// back to the pool when the particles are gone.
class EffectControl final : public engine::Component {
 public:
  engine::gfx::ParticleSystem* effect = nullptr;  // taken from its node on creation
  engine::audio::AudioSource* sound = nullptr;   // taken from its node on creation; may be absent

  void Awake() override;
  void Play();
  // Plays as a ring: emission radius and donut radius.
  void PlayRing(float radius, float range);
  void Update() override;

 private:
  bool played_ = false;
};
