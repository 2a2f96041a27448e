/*
 * Turns touches, mouse drags and wheel movement into motion of the photo camera. Zoom changes the
 * field of view, turning rotates the pivot camCenter, and dragging moves the rig's own node across
 * the ground. ZoomToRadius sets the home view and the zoom limits, so it has to run before zooming
 * makes sense. After zooming or turning, FindMoveScale measures again how far a dragged pixel
 * reaches. HomeZoom flies all three back together, and the flags raised by the zoom and view
 * glides hold off the matching gestures meanwhile.
 */
#include "photo/TakePhotoCam.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "model/DegreeAngle.h"
#include "photo/TakePhotoControl.h"
#include "simulation/CameraLink.h"
#include "simulation/SolarSystem.h"

using engine::Node;

namespace {
constexpr float kRadToDeg = 57.29578f;
}

void TakePhotoCam::Awake() {
  if (cam) screenCenter = glm::vec2(cam->pixelWidth(), cam->pixelHeight()) * 0.5f;
  // The simulation's line widths and the light of a lone planet follow this camera.
  CameraLink::camRatio = [this] {
    const float fov = fieldOfView();
    return fov > 0 && std::isfinite(fov) ? homeViewValue / fov : 1.0f;
  };
  CameraLink::sunPosition = [this]() -> Node* { return cam ? cam->node() : nullptr; };
}

void TakePhotoCam::OnDestroy() {
  // Both functions capture this, so they must not outlive the component.
  CameraLink::camRatio = nullptr;
  CameraLink::sunPosition = nullptr;
}

// The input layer tracks every finger on its own, so subscribing is reading its report.
void TakePhotoCam::OnEnable() { subscribed_ = true; }
void TakePhotoCam::OnDisable() { subscribed_ = false; }

// An input assigned to the component takes precedence over the shared one.
engine::input::Input* TakePhotoCam::source() const { return input ? input : engine::input::CurrentInput(); }

float TakePhotoCam::fieldOfView() const { return cam ? cam->fieldOfView : 0.0f; }
void TakePhotoCam::SetFieldOfView(float degrees) {
  if (cam) cam->fieldOfView = degrees;
}

bool TakePhotoCam::doHitAnyUI() const {
  if (stopTouchMove) return true;
  const engine::input::Input* in = source();
  return in && in->IsPointerOverUi();
}

void TakePhotoCam::Update() {
  engine::input::Input* in = source();
  if (!subscribed_ || !in) return;
  if (in->Fingers().empty()) {
    touchOnMenu_ = false;
  } else {
    // A drag that starts on a button and slides off it stays a drag of the button.
    if (!in->FingerDowns().empty() && in->IsPointerOverUi()) touchOnMenu_ = true;
    if (!touchOnMenu_) OnGesture(*in);
  }
  // Smooth-scrolling pads report tiny scrolls; only a real notch zooms.
  const float y = in->Wheel().y;
  if (std::fabs(y) > 1.0f && !doHitAnyUI()) ChangeZoom(y / 120.0f);
}

void TakePhotoCam::OnGesture(const engine::input::Input& in) {
  if (doHitAnyUI()) return;
  const auto& fingers = in.Fingers();
  if (fingers.size() == 2) {
    ChangeAngle(in.MeanDelta() / 10.0f);
    // A pinch scale of 1 changes nothing; 1.3 gives 0.2, which ChangeZoom turns into a field of
    // view 20 percent wider.
    ChangeZoom((in.PinchScale() - 1.0f) / 1.5f);
  } else if (fingers.size() == 1) {
    // With a mouse, the right button makes a one-pointer drag turn the view instead of moving it.
    if (in.IsRightButtonHeld()) {
      ChangeAngle(in.MeanDelta() / 8.0f);
    } else {
      ChangePosition(in.MeanDelta());
    }
  }
}

float TakePhotoCam::FindCamSize(float viewSize) const {
  if (!cam) return 0;
  const float aspect = cam->aspect();
  // A portrait screen must fit the size across its narrow width, with a margin.
  if (aspect > 0 && aspect < 1) viewSize = viewSize / aspect * 1.1f;
  // The result is in degrees. At distance 150 a size of 5 gives about 1.9; on a screen of aspect
  // 0.5 the size first grows to 11, which gives about 4.2.
  return std::atan2(viewSize, std::fabs(cam->node()->LocalPosition().z)) * kRadToDeg;
}

void TakePhotoCam::FindCamRadius() {
  if (!cam) return;
  // Half the visible height at the pivot's distance; times the aspect it is half the width. At 30
  // degrees, distance 150 and aspect 0.5 the halves are about 40.2 and 20.1, so CamRadius is 20.1
  // and CamMaxRange 40.2.
  const float h = std::tan(glm::radians(fieldOfView()) / 2.0f) * glm::length(cam->node()->LocalPosition());
  const float aspect = cam->aspect();
  CamRadius = std::min(h * aspect, h);
  CamMaxRange = std::max(h * aspect, h);
}

// Casts rays through two opposite screen corners onto the ground plane and divides the distance
// between the hits by the pixels, giving world units per pixel for x and z.
void TakePhotoCam::FindMoveScale() {
  if (!cam) return;
  auto* physics = engine::physics::PhysicsWorld::Of(world());
  if (!physics) return;  // no casts at all: the scale stays as it is
  const float w = static_cast<float>(cam->pixelWidth());
  const float h = static_cast<float>(cam->pixelHeight());
  if (w <= 0 || h <= 0) return;
  // Remembered so that the plane goes back to its earlier state after the casts.
  const bool planeWasOn = testPlane && testPlane->enabled();
  if (testPlane) testPlane->SetEnabled(true);
  auto pointOn = [&](glm::vec2 screen) {
    for (const auto& hit : physics->RaycastAll(cam->ScreenPointToRay(screen)))
      if (hit.collider && hit.collider->node() && hit.collider->node()->name() == kPlaneName) return hit.point;
    return glm::vec3(0);
  };
  const glm::vec3 p1 = pointOn({0, 0});
  const glm::vec3 p2 = pointOn({w, h});
  if (testPlane && !planeWasOn) testPlane->SetEnabled(false);
  // A ray that misses the plane counts as the origin, so two misses give a distance of 0; the
  // lower bound keeps dragging possible even then. Hits 54 units apart over 1080 pixels give 0.05.
  moveScale = {std::max(std::fabs(p2.x - p1.x) / w, 0.005f), std::max(std::fabs(p2.z - p1.z) / h, 0.005f)};
}

void TakePhotoCam::ZoomToSolar(const SolarSystem* solar) { ZoomToRadius(solar ? solar->Radius() : 0.0f); }

void TakePhotoCam::ZoomToRadius(float radius) {
  // A missing system, a radius that is not finite and a very small one are all framed as radius 5.
  const float r = std::max(std::isfinite(radius) ? radius : 0.0f, 5.0f);
  // The widest view fits twice the radius, the narrowest a size of 2. For radius 5 at distance 150
  // in landscape the limits are about 3.8 and 0.76 degrees, with home at 1.9.
  maxCamViewAngle = FindCamSize(2 * r);
  minCamViewAngle = FindCamSize(2);
  SetFieldOfView(FindCamSize(r));
  homeViewValue = fieldOfView();
  FindCamRadius();
  FindMoveScale();
}

void TakePhotoCam::ShowHomeButton() {
  if (control)
    if (Node* b = control->homeButton.get()) b->SetActive(true);
}

void TakePhotoCam::ChangeZoom(float delta) {
  if (delta == 0 || isHomeZooming || !cam) return;
  const float fov = fieldOfView();
  const float d = fov * delta;
  // A step that would cross a limit is refused whole.
  if (d > 0 && fov + d > maxCamViewAngle) return;
  if (d < 0 && fov + d < minCamViewAngle) return;
  SetFieldOfView(fov + d);
  FindCamRadius();
  FindMoveScale();
  ShowHomeButton();
}

void TakePhotoCam::ChangeAngle(glm::vec2 delta) {
  // Jitter of up to half a pixel is ignored, and the flight home is not disturbed.
  if (isChangingView || glm::length(delta) <= 0.5f || !camCenter) return;
  glm::vec3 a = DegreeAngle::normalize(camCenter->LocalEulerAngles());
  // Vertical movement tilts, horizontal movement turns. The clamp below takes a tilt of 95 back to
  // 90, and one of 350, ten degrees under the horizon, to 0.
  a = DegreeAngle::normalize(a + glm::vec3(-delta.y, -delta.x, 0));
  // Never below the horizon, never past straight down.
  if (a.x > 90 && a.x <= 180) a.x = 90;
  else if (a.x > 180) a.x = 0;
  camCenter->SetLocalEulerAngles(a);
  FindMoveScale();
  ShowHomeButton();
}

void TakePhotoCam::ChangePosition(glm::vec2 delta) {
  if (glm::length(delta) < std::numeric_limits<float>::denorm_min() || !movePoint || !moveRefPoint || !camCenter) return;
  // Takes over the heading but not the tilt, so the offset stays level. It must be set before the
  // child's world position is read below.
  movePoint->SetLocalEulerAngles({0, camCenter->LocalEulerAngles().y, 0});
  // Negative because the camera moves against the finger, which makes the scene follow it: 10
  // pixels at a scale of 0.05 move the rig by -0.5.
  moveRefPoint->SetLocalPosition({-delta.x * moveScale.x, 0, -delta.y * moveScale.y});
  glm::vec3 p = node()->Position() + moveRefPoint->Position();
  // Stops at the border of the allowed square and puts the rig back on height 0.
  if (p.x < -movingRange || p.x > movingRange) p = {p.x < 0 ? -movingRange : movingRange, 0, p.z};
  if (p.z < -movingRange || p.z > movingRange) p = {p.x, 0, p.z < 0 ? -movingRange : movingRange};
  node()->SetPosition(p);
  ShowHomeButton();
}

void TakePhotoCam::HomeZoom() {
  if (isHomeRunning()) return;
  home_ = StartSequence(HomeSequence());
}

engine::Sequence TakePhotoCam::HomeSequence() {
  // The three glides run side by side. Each lowers its own flag when it is done, and the wait
  // below ends once all three are down; only then is the drag scale measured for the final view.
  StartSequence(ZoomGlide());
  StartSequence(ViewGlide({90, 0, 0}));
  StartSequence(PositionGlide());
  if (control)
    if (Node* b = control->homeButton.get()) b->SetActive(false);
  co_await engine::EndOfFrame();
  co_await engine::WaitUntil([this] { return !isHomeZooming && !isChangingView && !isMoving; });
  FindMoveScale();
}

engine::Sequence TakePhotoCam::ZoomGlide() {
  isHomeZooming = true;
  co_await engine::EndOfFrame();
  const float f0 = fieldOfView();
  float t = 0;
  while (true) {
    // Counts at double speed, so the zoom takes about half a second. Capping the fraction at 1
    // makes the last step land exactly on the home value.
    t += 2 * engine::Time::deltaTime;
    SetFieldOfView(f0 + (homeViewValue - f0) * std::min(t, 1.0f));
    if (t > 1) break;
    co_await engine::NextFrame();
  }
  FindCamRadius();
  isHomeZooming = false;
}

engine::Sequence TakePhotoCam::ViewGlide(glm::vec3 target) {
  isChangingView = true;
  if (!camCenter) {
    isChangingView = false;
    co_return;
  }
  glm::vec3 current = camCenter->LocalEulerAngles();
  // Each axis turns at 90 degrees per second, in the direction DirectionOf gives for it.
  const glm::vec3 rate = 90.0f * glm::vec3(DegreeAngle::DirectionOf(current.x, target.x),
                                           DegreeAngle::DirectionOf(current.y, target.y),
                                           DegreeAngle::DirectionOf(current.z, target.z));
  while (true) {
    glm::vec3 step = rate * engine::Time::deltaTime;
    // An axis closer to its target than one step is set onto it, so it cannot overshoot and swing
    // back. A frame of 0.02 seconds has a step of 1.8 degrees, so with 1.5 left it snaps while the
    // other axes go on.
    for (int i = 0; i < 3; ++i)
      if (DegreeAngle::AngleDifferent(current[i], target[i]) < std::fabs(step[i])) {
        step[i] = 0;
        current[i] = target[i];
      }
    const glm::vec3 remaining = DegreeAngle::RotateDifferent(current, target);
    // Once all axes have snapped, both lengths are 0 and the glide ends here.
    if (glm::length(remaining) <= glm::length(step)) {
      camCenter->SetLocalEulerAngles(target);
      isChangingView = false;
      co_return;
    }
    current = DegreeAngle::normalize(current + step);
    camCenter->SetLocalEulerAngles(current);
    co_await engine::EndOfFrame();
  }
}

engine::Sequence TakePhotoCam::PositionGlide() {
  isMoving = true;
  float t = 0;
  while (t < 1) {
    // Blends from the present position and not from the start, so each frame covers the fraction t
    // of what is left: a slow start, then half the remaining way at t = 0.5.
    node()->SetPosition(glm::mix(node()->Position(), glm::vec3(0), t));
    t += engine::Time::deltaTime;
    co_await engine::NextFrame();
  }
  // The blend need not have arrived when t reaches 1, so the end point is set outright.
  node()->SetPosition(glm::vec3(0));
  isMoving = false;
}
