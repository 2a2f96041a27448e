/*
 * Turns a two-finger pinch into a signed zoom step: scale 1.15 gives 0.1.
 */
#include "camera/MainTouchManager.h"

#include "camera/CamManager.h"
#include "engine/input/Input.h"

void MainTouchManager::OnGesture(const engine::input::Input& in) {
  if (in.Fingers().size() == 2) camera()->ChangeZoom((in.PinchScale() - 1.0f) / 1.5f);
}
