#pragma once
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Message.h"
#include "engine/Sequence.h"
#include "simulation/Prefab.h"

namespace engine {
class Node;
namespace gfx {
class Camera;
}
}  // namespace engine

// An endless field of faint stars behind the galaxy: a grid of cells filled with random star
// sprites, seen by its own orthographic camera that moves at a fraction of the followed node's
// motion (parallax). Cells are made ahead of the view and returned behind it, one row or column
// per check.
class GalaxyBackground : public engine::Component {
 public:
  struct Location {
    int x = 0;
    int y = 0;
    bool operator==(const Location&) const = default;
    bool operator<(const Location& o) const { return x != o.x ? x < o.x : y < o.y; }
    std::string ToString() const;
    glm::vec3 position() const { return {static_cast<float>(x), static_cast<float>(y), 0.0f}; }
  };

  Prefab starPrefab;  // pooled through BufferControl
  engine::Node* starArea = nullptr;
  engine::gfx::Camera* cam = nullptr;
  engine::Node* followTarget = nullptr;
  std::map<Location, std::vector<engine::Node*>> stars;
  float moveRatio = 10;
  int maxNumber = 6;
  float minSizeRange = 0.5f;
  float maxSizeRange = 1.0f;
  Location current, offset;
  float radius = 1;
  int step = 5;
  int shift = 1;
  int range = 4;
  float grapDistance = 2;
  Location broundary1, broundary2;
  glm::vec3 targetTransaltePosition{0.0f};

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void CreateStar(Location location);
  void RemoveStar(Location location);
  glm::vec3 RandomPosition(Location location) const;
  static engine::Color RandomColor();

  // One pass of the check loop: moves at most one row or one column of the grid.
  void CheckGrid();

 private:
  engine::Sequence CheckLoop();
};
