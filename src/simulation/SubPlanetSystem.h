#pragma once
#include <memory>

#include "engine/Component.h"
#include "model/SubPlanetDetail.h"

namespace engine {
class Node;
namespace gfx {
class LineRenderer;
}
}  // namespace engine

class PlanetRotation;

// A satellite: this node (tilted by orbitAxis) holds the turning `axis` node; below it the body
// node at distance realOrbitRadius (tilted by the spin axis) holds the spinning `image`.
class SubPlanetSystem : public engine::Component {
 public:
  std::shared_ptr<GameDefine::SubPlanetDetail> detail;
  engine::Node* axis = nullptr;
  engine::Node* image = nullptr;
  engine::gfx::LineRenderer* orbitLine = nullptr;
  PlanetRotation* rotation = nullptr;
  float baseRadius = 0;
  float realOrbitRadius = 0;
  float allocatedRadius = 0;

  void ConfigPlanet(float baseRadius, float angle = -1);
  void ReconfigBaseRadius(float baseRadius);
  void ConfigPlanetSelfRotation();
  void OnSubPlantSizeChange();
  void OnSubPlanetOrbitAxisChange();
  void ShowSubPlanetOrbit();
  void HiddenSubPlanetOrbit();
  void DrawOrbit();

  // Turns the revolving node by dt seconds (what Update does).
  void Revolve(float dt);
  void Update() override;

 private:
  engine::Node* bodyNode() const;
};
