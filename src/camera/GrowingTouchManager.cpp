/*
 * Turns the camera by the fingers' mean movement and, with two fingers, also zooms by the pinch's
 * departure from 1: a scale of 1.3 gives 0.2.
 */
#include "camera/GrowingTouchManager.h"

#include "camera/CamManager.h"
#include "engine/input/Input.h"

void GrowingTouchManager::Drive(CamManager& cam, const engine::input::Input& in) {
  const std::size_t n = in.Fingers().size();
  if (n == 2) {
    cam.ChangeAngle(in.MeanDelta() / 10.0f);
    cam.ChangeZoom((in.PinchScale() - 1.0f) / 1.5f);
  } else if (n == 1 && in.IsRightButtonHeld()) {
    cam.ChangeAngle(in.MeanDelta() / 8.0f);
  }
}

void GrowingTouchManager::OnGesture(const engine::input::Input& in) { Drive(*camera(), in); }
