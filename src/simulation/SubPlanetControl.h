#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Message.h"
#include "model/SubPlanetDetail.h"

namespace engine {
class Node;
}

// Look of a satellite: colour and size of its image, tilt of its spin axis.
class SubPlanetControl : public engine::Component {
 public:
  static constexpr float kImageRadius = 0.3f;  // radius of the satellite's mesh at scale 1
  std::shared_ptr<GameDefine::SubPlanetDetail> detail;
  engine::Node* image = nullptr;

  void Awake() override;  // "ChangePlanetRadius"
  void CreatePlanet(std::shared_ptr<GameDefine::SubPlanetDetail> d);
  void ChangeColor(const engine::Color& color);
  void ChangePlanetRadius(float radius);
  void ChangePlanetAxis(const glm::vec3& axis);

 private:
  void ApplyColor();
};
