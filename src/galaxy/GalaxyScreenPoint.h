#pragma once
#include <glm/vec3.hpp>

#include "engine/Component.h"

namespace engine::gfx {
class Camera;
}

// Turns a point of the galaxy into a point of the menu layer, so labels can float over bodies.
// The menus have no camera of their own: the UI space is the 720 x 1280 reference canvas (origin
// at its centre, y up) stretched over the same window the galaxy camera draws into.
class GalaxyScreenPoint : public engine::Component {
 public:
  static inline GalaxyScreenPoint* share = nullptr;

  engine::gfx::Camera* mainCam = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // The UI position of `position` (depth 0). Points behind the camera land far off the canvas.
  glm::vec3 WorldToUI(const glm::vec3& position) const;
};
