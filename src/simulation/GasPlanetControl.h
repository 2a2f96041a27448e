#pragma once
#include <memory>

#include "engine/Component.h"
#include "model/GasPlanetDetail.h"

namespace engine {
class Node;
namespace gfx {
class Texture;
}
}  // namespace engine

// Look of a banded gas planet: its image's material and size; the image's parent carries the tilt.
class GasPlanetControl : public engine::Component {
 public:
  std::shared_ptr<GameDefine::GasPlanetDetail> detail;
  engine::Node* image = nullptr;

  void Awake() override;  // "PlanetUpgrade"
  void CreatePlanet(std::shared_ptr<GameDefine::GasPlanetDetail> d, std::shared_ptr<engine::gfx::Texture> texture);
  void UpdateColor();
  void PlanetUpgrade(float scale);
};
