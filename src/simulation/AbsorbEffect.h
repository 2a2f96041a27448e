#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "model/PlanetType.h"

namespace engine::gfx {
class ParticleSystem;
}
class PlanetSystem;

// A pooled stream of particles from a star being drained (source) into the star draining it
// (target). Dense while the victim is the weaker one, thin once it is not.
class AbsorbEffect : public engine::Component {
 public:
  static constexpr int kStrongAmount = 200;

  engine::Handle<PlanetSystem> target;
  engine::Handle<PlanetSystem> source;
  engine::gfx::ParticleSystem* effect = nullptr;
  bool isWeakEffect = false;
  int weakEffectAmount = 2;

  void Awake() override;
  void StartAbsorb(PlanetSystem* targetPlanet, PlanetSystem* sourcePlant, bool isWeak);
  void ConfigEffectDetail(GameDefine::PlanetType planetType);
  void ConfigEffectAmount(bool isWeak);
  void Stop();
  bool stopping() const { return stopping_; }
  void Update() override;

 private:
  engine::Sequence PullLoop();
  engine::Sequence StopRoutine();
  void ReleaseTrigger();
  bool stopping_ = false;
  engine::SequenceHandle pull_;
  // The particle trigger keeps a plain pointer to the target's body volume: the volume and its
  // node are kept in memory while it is registered, so a target destroyed meanwhile is read as
  // switched off instead of freed memory.
  std::shared_ptr<const void> keepVolume_, keepVolumeNode_;
};
