#pragma once
#include <memory>

#include "engine/Component.h"
#include "model/RockPlanetDetail.h"

namespace engine {
class Node;
namespace gfx {
class Texture;
}
}  // namespace engine

// Look of a rocky planet: continents from a land mask, detail texture, emission.
class RockPlanetControl : public engine::Component {
 public:
  std::shared_ptr<GameDefine::RockPlanetDetail> detail;
  engine::Node* image = nullptr;

  void Awake() override;  // "PlanetUpgrade"
  void CreatePlanet(std::shared_ptr<GameDefine::RockPlanetDetail> d, std::shared_ptr<engine::gfx::Texture> alphaTexture,
                    std::shared_ptr<engine::gfx::Texture> texture);
  void UpdateColor();
  void PlanetUpgrade(float scale);
};
