#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Node.h"
#include "model/AsteroidBeltDetail.h"

namespace engine::gfx {
class MeshRenderer;
class LineRenderer;
}  // namespace engine::gfx

// A ring of rocks around a system centre or a body: scenery drawn as one merged mesh that turns.
class AsteroidBelt : public engine::Component {
 public:
  static constexpr int kMaxShownRocks = 400;

  std::shared_ptr<GameDefine::AsteroidBeltDetail> detail;
  engine::Node* beltbody = nullptr;                  // carries the tilt
  engine::Node* image = nullptr;                     // child of beltbody; holds the mesh and line
  engine::gfx::MeshRenderer* imageMesh = nullptr;    // the merged rocks
  engine::gfx::MeshRenderer* referenceMesh = nullptr;  // the rock that is copied
  float basicRadius = 0;
  int numberOfAsteroid = 0;

  void ConfigBelt(std::shared_ptr<GameDefine::AsteroidBeltDetail> d) { detail = std::move(d); }
  void AddAmount(int amount = -1);
  void Rebuild();
  glm::vec3 RandomPosition(float radius);

  // R = basicRadius + detail.radius; BeltRadius is the outer edge used for spacing.
  float EffectiveRadius() const;
  float BeltRadius() const { return 1.09f * EffectiveRadius(); }

  void HighLightOrbit();
  void HiddenOrbit();
  static void CreatePoints(engine::gfx::LineRenderer* line, float radius, int numberOfPoint);

  void Update() override;
};
