#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Node.h"
#include "model/InitialPlanetDetail.h"

namespace engine::gfx {
class MeshRenderer;
}

// The look of a growing seed: a core that dissolves into debris and five stages of debris rings
// that fill as mass comes in. Each stage keeps one merged mesh.
class InitialPlanetControl : public engine::Component {
 public:
  static constexpr int kStages = 5;
  // More than the heaviest seed (a star, 18000) pays for at the finest step (10 per piece).
  static constexpr int kMostPiecesPerAddition = 2000;

  engine::gfx::MeshRenderer* referenceRock = nullptr;  // the rock copied into the debris
  engine::Node* image = nullptr;                       // carries the axis tilt
  engine::Node* core = nullptr;
  std::array<engine::gfx::MeshRenderer*, kStages> sub{};  // stage nodes 0..4
  std::array<float, kStages> subPlaneRadius{0.5f, 0.7f, 0.9f, 1.3f, 1.55f};
  std::array<int, kStages> subNumber{50, 50, 100, 90, 100};
  std::array<float, kStages> levelSize{0.3f, 0.5f, 0.7f, 1.0f, 1.45f};
  std::array<int, kStages> levelMass{500, 1500, 4500, 9000, 18000};
  std::array<int, kStages> levelMassStep{10, 20, 30, 50, 90};
  std::int32_t currentCount = 0;
  std::int32_t currentLevel = 0;
  std::shared_ptr<GameDefine::InitialPlanetDetail> detail;

  void Config(std::shared_ptr<GameDefine::InitialPlanetDetail> d);
  void CreatePlanet();
  void ResetPlanet();
  void AddDisplayMass(std::int32_t addMass);
  bool isCompleted() const { return detail && detail->displayMass >= detail->targetMass; }

  void ConfigPlanetSize(int level);
  void ConfigCoreImage();
  void CreateSubImage(int index, int number);
  glm::vec3 RandomPosition(float radius);
  glm::vec3 RandomSubPlanePosition(float radius);

  // Pieces merged into a stage so far (a stage's mesh holds this many rocks).
  int PiecesInStage(int index) const;

  void Update() override;

 private:
  std::array<int, kStages> pieces_{};
};
