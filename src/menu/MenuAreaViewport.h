#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/gfx/Camera.h"

// Keeps a 3D view in the part of the screen that the menus leave free: the cameras draw only
// above the band at the bottom edge where menu panels sit, so what they show is centred in the
// space the player can see, on every screen shape. The band is at least `bottomUnits` overlay
// units; with `menuRoot` set it also rises to the top edge of every open panel anchored to the
// bottom edge under that node (a taller sub-menu pushes the view up), easing to each new height.
class MenuAreaViewport : public engine::Component {
 public:
  std::vector<engine::Handle<engine::gfx::Camera>> cams;
  float bottomUnits = 0;
  engine::Handle<engine::Node> menuRoot;
  // Never more of the screen than this is given up.
  float maxFraction = 0.6f;

  void Start() override;
  void LateUpdate() override { Apply(false); }

  // The bottom fraction of a canvas this many units high that the band covers.
  static float Fraction(float bottomUnits, float canvasHeight, float maxFraction);
  // The band the open bottom panels under `root` need, in units from the bottom edge: up to a
  // little under the highest top edge, and at least `atLeast`.
  static float OpenMenuHeight(const engine::Node* root, float atLeast);

  float fraction() const { return fraction_; }

 private:
  void Apply(bool atOnce);
  float fraction_ = -1;
};
