#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Node.h"
#include "model/BlackHoleDetail.h"

// The look of a black hole: a flat picture that faces the camera and a spinning accretion disc.
class BlackHoleControl : public engine::Component {
 public:
  static constexpr float kDiscTurn = 500.0f;  // degrees per second

  std::shared_ptr<GameDefine::BlackHoleDetail> detail;
  engine::Node* image = nullptr;
  engine::Node* rotateImage = nullptr;
  engine::Handle<engine::Node> cam;

  void Awake() override;
  void Config(std::shared_ptr<GameDefine::BlackHoleDetail> d, engine::Node* camPosition);
  void ConfigCamPosition(engine::Node* c) { cam = c; }
  void PlanetUpgrade(float radius);
  void Update() override;
};
