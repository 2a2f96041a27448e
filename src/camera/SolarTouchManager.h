#pragma once
#include "camera/TouchControllerBase.h"
#include "engine/physics/Ray.h"

namespace engine::gfx {
class Camera;
}

// The editor's touch controller: turns and zooms like the growing screen's, but ignores every
// gesture on a menu widget. A gesture that began on a widget stays ignored until all fingers
// lift, so a pinch that starts on a menu never reaches the view when it slides off it.
class SolarTouchManager : public TouchControllerBase {
 public:
  engine::gfx::Camera* uiCam = nullptr;  // the camera that draws the menus (optional)
  engine::physics::Ray touchedRay;

  // The pointer is over a menu widget: the widget toolkit says so, or a ray from uiCam through
  // the pointer hits a collider on the layers uiCam draws.
  bool doHitAnyUI();

 protected:
  void OnGesture(const engine::input::Input& in) override;
  void OnNoFingers() override { touching_ = false; }

 private:
  bool gestureOnUi_ = false;
  bool touching_ = false;
};
