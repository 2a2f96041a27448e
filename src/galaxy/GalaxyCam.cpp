#include "galaxy/GalaxyCam.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/gfx/Camera.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "galaxy/GalaxyControl.h"
#include "galaxy/GalaxyHud.h"
#include "model/Planet.h"
#include "simulation/CameraLink.h"
#include "simulation/SolarSystem.h"

using engine::Node;

namespace {
constexpr float kRadToDeg = 57.29578f;
}

void GalaxyCam::Awake() {
  if (cam) screenCenter = glm::vec2(cam->pixelWidth(), cam->pixelHeight()) * 0.5f;
  // Line widths follow the zoom; a lone planet is lit from the camera; generated systems are lit
  // by the player's system when they have no star of their own.
  CameraLink::camRatio = [this] {
    const float fov = fieldOfView();
    return fov > 0 && std::isfinite(fov) ? homeViewValue / fov : 1.0f;
  };
  CameraLink::sunPosition = [this]() -> Node* { return cam ? cam->node() : nullptr; };
  CameraLink::masterSolarPosition = []() -> Node* {
    SolarSystem* s = GameDefine::Planet::masterSolar;
    return s ? s->node() : nullptr;
  };
}

void GalaxyCam::Start() {
  if (cam && screenCenter == glm::vec2(0.0f))
    screenCenter = glm::vec2(cam->pixelWidth(), cam->pixelHeight()) * 0.5f;
}

void GalaxyCam::OnDestroy() {
  CameraLink::camRatio = nullptr;
  CameraLink::sunPosition = nullptr;
  CameraLink::masterSolarPosition = nullptr;
}

// The input layer tracks every finger (multi-touch) on its own: subscribing is reading its report.
void GalaxyCam::OnEnable() { subscribed_ = true; }
void GalaxyCam::OnDisable() {
  subscribed_ = false;
  isHomeZooming = false;  // the glide stops with the node; it must not lock the zoom
}

engine::input::Input* GalaxyCam::source() const { return input ? input : engine::input::CurrentInput(); }

float GalaxyCam::fieldOfView() const { return cam ? cam->fieldOfView : 0.0f; }

void GalaxyCam::SetFieldOfView(float degrees) {
  if (cam) cam->fieldOfView = degrees;
}

bool GalaxyCam::doHitAnyUI() const {
  const engine::input::Input* in = source();
  // The back key opens or closes the quit dialog in this frame, after the camera has run and before
  // the dialog is drawn: a touch that comes with it belongs to the dialog, not to the sky.
  return in && (in->IsPointerOverUi() || in->WasBackPressed());
}

void GalaxyCam::Update() {
  engine::input::Input* in = source();
  if (!subscribed_ || !in) return;
  for (const auto& f : in->FingerDowns()) OnFingerDown(f.position);
  if (in->Fingers().size() == 2 && !doHitAnyUI()) ChangeZoom((in->PinchScale() - 1.0f) / 1.5f);
  // Smooth-scrolling pads report tiny scrolls; only a real notch zooms.
  const float y = in->Wheel().y;
  if (std::fabs(y) > 1.0f) ChangeZoom(y / 120.0f);
}

void GalaxyCam::OnFingerDown(glm::vec2 screenPosition) {
  if (doHitAnyUI() || !control || screenCenter.x <= 0) return;
  const glm::vec2 d = (screenPosition - screenCenter) / screenCenter.x;
  control->MoveDirection(glm::vec3(d.x, 0, d.y) / 2.0f);
}

float GalaxyCam::FindCamSize(float viewSize) const {
  if (!cam) return 0;
  const float aspect = cam->aspect();
  // A portrait screen must fit the size across its narrow width, with a margin.
  if (aspect > 0 && aspect < 1) viewSize = viewSize / aspect * 1.1f;
  return 2 * std::atan2(viewSize, std::fabs(cam->node()->LocalPosition().z)) * kRadToDeg;
}

void GalaxyCam::FindCamRadius() {
  if (!cam) return;
  const float h = std::tan(glm::radians(fieldOfView()) / 2.0f) * glm::length(cam->node()->LocalPosition());
  const float aspect = cam->aspect();
  CamRadius = std::min(h * aspect, h);
  CamMaxRange = std::max(h * aspect, h);
}

void GalaxyCam::ZoomToSolar(const SolarSystem* solar) {
  float r = solar ? solar->Radius() : 0.0f;
  r = std::max(std::isfinite(r) ? r : 0.0f, 5.0f);
  maxCamViewAngle = FindCamSize(8 * r);
  minCamViewAngle = FindCamSize(2.5f);
  SetFieldOfView(FindCamSize(2 * r));
  homeViewValue = fieldOfView();
  FindCamRadius();
}

void GalaxyCam::ShowHomeZoomButton(bool visible) {
  if (control && control->menu) control->menu->ShowHomeZoomButton(visible);
}

void GalaxyCam::ChangeZoom(float delta) {
  if (delta == 0 || isHomeZooming || !cam) return;
  const float fov = fieldOfView();
  const float d = fov * delta;
  // A step that would cross a limit is refused whole.
  if (d > 0 && fov + d > maxCamViewAngle) return;
  if (d < 0 && fov + d < minCamViewAngle) return;
  SetFieldOfView(fov + d);
  FindCamRadius();
  ShowHomeZoomButton(true);
}

void GalaxyCam::HomeZoom() {
  if (isHomeZooming) return;
  isHomeZooming = true;
  StartSequence(HomeGlide());
}

engine::Sequence GalaxyCam::HomeGlide() {
  ShowHomeZoomButton(false);
  co_await engine::EndOfFrame();
  const float f0 = fieldOfView();
  float t = 0;
  while (t <= 1) {
    t += 2 * engine::Time::deltaTime;
    SetFieldOfView(f0 + (homeViewValue - f0) * std::min(t, 1.0f));
    co_await engine::EndOfFrame();
  }
  FindCamRadius();
  isHomeZooming = false;
}
