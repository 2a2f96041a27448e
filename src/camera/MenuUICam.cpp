/*
 * Derives the menu layer's reference size from the camera's pixel size at start and hands the
 * result to a callback.
 */
#include "camera/MenuUICam.h"

#include <cmath>

#include "engine/gfx/Camera.h"

MenuUICam::Root MenuUICam::Adapt(Root r, glm::vec2 screen) {
  // Written as negations so that NaN is refused along with zero and negative sizes, before the
  // divisions.
  if (!(screen.x > 0.0f) || !(screen.y > 0.0f)) return r;
  const float aspect = screen.x / screen.y;
  // On a 1080 x 2340 screen the default 720 x 1280 becomes 590 x 1280, from floor(0.4615 * 1280).
  if (1.0f / aspect >= 1.7777778f) {
    r.referenceHeight = std::ceil(r.referenceWidth * 16.0f / 9.0f);
    r.referenceWidth = std::floor(aspect * r.referenceHeight);
    r.fitWidth = false;
    r.fitHeight = true;
  }
  return r;
}

void MenuUICam::Configure(glm::vec2 screen) {
  root = Adapt(root, screen);
  if (apply) apply(root);
}

// Start rather than Awake: the layout sets uiCam and apply after adding the component.
void MenuUICam::Start() {
  if (uiCam) Configure({static_cast<float>(uiCam->pixelWidth()), static_cast<float>(uiCam->pixelHeight())});
}
