#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/gfx/Camera.h"

// Keeps a 3D view in the part of the screen that the menus leave free: the cameras draw only
// above the band of `bottomUnits` overlay units at the bottom edge (where a menu panel sits),
// so what they show is centred in the space the player can see, on every screen shape.
class MenuAreaViewport : public engine::Component {
 public:
  std::vector<engine::Handle<engine::gfx::Camera>> cams;
  float bottomUnits = 0;
  // Never more of the screen than this is given up.
  float maxFraction = 0.6f;

  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }

  // The bottom fraction of a canvas this many units high that the band covers.
  static float Fraction(float bottomUnits, float canvasHeight, float maxFraction);

 private:
  void Apply();
};
