#pragma once
#include <memory>

#include "engine/Component.h"
#include "model/NeutronDetail.h"

namespace engine {
class Node;
namespace gfx {
class ParticleSystem;
}
}  // namespace engine
class NeutronStarBeam;

// The look of a neutron star: a small bright sphere, its glow and its two beams.
class NeutronStarControl : public engine::Component {
 public:
  engine::Node* image = nullptr;
  NeutronStarBeam* beam = nullptr;
  std::shared_ptr<GameDefine::NeutronDetail> detail;
  engine::gfx::ParticleSystem* glow = nullptr;

  void Awake() override;
  void Config(std::shared_ptr<GameDefine::NeutronDetail> d);
  void PlanetUpgrade(float radius);
  void UpdateGlow(float radius);
};
