#include "camera/TouchControllerBase.h"

#include <cmath>

#include "camera/CamManager.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"

engine::input::Input* TouchControllerBase::source() const { return input ? input : engine::input::CurrentInput(); }

CamManager* TouchControllerBase::camera() const { return cam ? cam : CamManager::share; }

// Fingers are always tracked as separate touches by the input layer, so there is no
// multi-touch switch to turn on; enabling only starts reading the report.
void TouchControllerBase::OnEnable() { subscribed_ = true; }

void TouchControllerBase::OnDisable() { subscribed_ = false; }

void TouchControllerBase::Update() {
  engine::input::Input* in = source();
  CamManager* c = camera();
  if (!subscribed_ || !in || !c) return;
  // Scrolling up zooms out; a report of 1 or less is noise from smooth-scrolling pads.
  const float y = in->Wheel().y;
  if (std::fabs(y) > 1.0f) c->ChangeZoom(y / 120.0f);
  if (in->Fingers().empty()) {
    OnNoFingers();
  } else {
    OnGesture(*in);
  }
}
