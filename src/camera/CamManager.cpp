/*
 * Turns and zooms one camera around a pivot: the centre node carries the angles, the camera stands
 * at a fixed distance behind it, and zooming changes only the field of view. Direct calls take
 * effect at once, while glides and turns run as sequences, one step per frame, and their flags
 * keep manual input out until they end. Bind records the starting angle, field of view and layer
 * mask, which later calls measure from or return to. The simulation reaches the current manager
 * through the hooks in CameraLink.
 */
#include "camera/CamManager.h"

#include <cmath>

#include "engine/Layers.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/os/Log.h"
#include "model/DegreeAngle.h"
#include "model/SolarManager.h"
#include "simulation/CameraLink.h"
#include "simulation/SolarSystem.h"

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kZoomRate = 1.5f;   // a glide takes 1 / 1.5 s
constexpr float kTurnRate = 90.0f;  // degrees per second on each axis
}  // namespace

CamManager* CamManager::CreateRig(engine::Node* parent, const RigSettings& settings) {
  engine::World& w = parent ? *parent->world() : engine::World::Current();
  engine::Node* root = w.CreateNode("CamManager", parent);
  engine::Node* center = root->AddChild("camCenter");
  center->SetLocalEulerAngles(settings.direction);
  engine::Node* camNode = center->AddChild("MainCamera");
  // The sign of the distance does not matter: 14 and -14 both put the camera at z = -14, looking
  // along +z at the pivot.
  camNode->SetLocalPosition({0, 0, -std::fabs(settings.distance)});
  auto* camera = camNode->AddComponent<engine::gfx::Camera>();
  camera->fieldOfView = settings.fieldOfView;
  camera->cullingMask = settings.cullingMask;
  camera->nearClipPlane = settings.nearClip;
  camera->farClipPlane = settings.farClip;

  // Preset view targets, in the frame of the virtual pivot: looking down at 45 degrees, from
  // the side, and down at 40 degrees (the view onto an orbit's plane).
  engine::Node* vCenter = root->AddChild("virtualCenter");
  engine::Node* vLookat = vCenter->AddChild("virtualLookat");
  std::vector<engine::Node*> refs;
  const glm::vec3 dirs[] = {
      {0.0f, -0.70710677f, 0.70710677f},
      {0.0f, 0.0f, 1.0f},
      {0.0f, -0.64278764f, 0.76604444f},
  };
  for (int i = 0; i < 3; ++i) {
    engine::Node* r = vCenter->AddChild("referencePoint" + std::to_string(i));
    // Only the direction counts, because virtualLookat stands at the origin of the same parent.
    // The length of 10 merely keeps the point away from it.
    r->SetLocalPosition(dirs[i] * 10.0f);
    refs.push_back(r);
  }

  auto* manager = root->AddComponent<CamManager>();
  manager->Bind(center, camera, vCenter, vLookat, std::move(refs));
  return manager;
}

void CamManager::Awake() { RegisterShare(); }

void CamManager::OnDisable() {
  // Sequences stop with the node; their flags must not stay set.
  isZooming = false;
  isChangingView = false;
}

void CamManager::OnDestroy() {
  // A newer manager may have taken over the share and the hooks, and then they must stay.
  // Otherwise they go, since the hooks hold a pointer to this object.
  if (share != this) return;
  share = nullptr;
  CameraLink::camRatio = nullptr;
  CameraLink::sunPosition = nullptr;
  CameraLink::masterSolarPosition = nullptr;
}

// Runs from both Awake and Bind; the manager that called it last is the one the hooks use.
void CamManager::RegisterShare() {
  share = this;
  // The simulation reads line widths and light nodes through these hooks.
  CameraLink::camRatio = [this] { return camRatio(); };
  CameraLink::sunPosition = [this] { return sunPosition(); };
  CameraLink::masterSolarPosition = [this] { return masterSolarPosition(); };
}

void CamManager::Bind(engine::Node* center, engine::gfx::Camera* camera, engine::Node* virtualCenterNode,
                      engine::Node* virtualLookatNode, std::vector<engine::Node*> referencePoints) {
  camCenter = center;
  cam = camera;
  virtualCenter = virtualCenterNode;
  virtualLookat = virtualLookatNode;
  referenecePoints = std::move(referencePoints);
  RegisterShare();
  // The pivot and the camera must have their starting values before Bind, as in CreateRig, because
  // this angle becomes the home direction and the mask below the standard one.
  if (camCenter) currentAngle = initialCamDirection = DegreeAngle::limited(camCenter->LocalEulerAngles());
  if (cam) {
    baseViewAngle = cam->fieldOfView;
    standLayer = cam->cullingMask;
  }
}

float CamManager::fieldOfView() const { return cam ? cam->fieldOfView : 0.0f; }

void CamManager::SetFieldOfView(float degrees) {
  if (cam) cam->fieldOfView = degrees;
}

float CamManager::camRatio() const {
  const float fov = fieldOfView();
  // Written as a negated test so that NaN is caught too. Without a camera the field of view is 0,
  // and the ratio falls back to 1.
  if (!(fov > 0.0f) || !std::isfinite(fov) || !std::isfinite(baseViewAngle)) return 1.0f;
  // Grows as the view narrows: a base of 60 degrees and a current 30 give 2.
  const float r = baseViewAngle / fov;
  return std::isfinite(r) && r > 0.0f ? r : 1.0f;
}

// Returns the camera's own node, so whatever reads this hook follows the camera.
engine::Node* CamManager::sunPosition() const { return cam ? cam->node() : nullptr; }

engine::Node* CamManager::masterSolarPosition() const {
  SolarManager* store = SolarManager::share;
  return store && store->currentSolar ? store->currentSolar->node() : nullptr;
}

float CamManager::distance() const { return cam ? std::fabs(cam->node()->LocalPosition().z) : 0.0f; }

float CamManager::FindCamSize(float viewSize) const {
  float v = viewSize;
  const float aspect = cam ? cam->aspect() : 1.0f;
  // A portrait screen shows the size across its width, with a 10 % margin.
  if (aspect < 1.0f && aspect > 0.0f) v = viewSize / aspect * 1.1f;
  // Half the angle spans viewSize at the pivot's distance: size 10 at distance 10 gives 2 * 45 =
  // 90 degrees. At an aspect of 0.5 the size first becomes 10 / 0.5 * 1.1 = 22, which gives about
  // 131. With atan2 a distance of 0 does not divide by zero.
  return 2.0f * std::atan2(v, distance()) * kRadToDeg;
}

void CamManager::DirectConfigCamSize(float viewSize) {
  // A running glide would overwrite the new value on its next step.
  StopZoom();
  SetFieldOfView(FindCamSize(viewSize));
}

void CamManager::CamZoomTo(float viewSize, std::function<void()> perStep) {
  if (!cam) return;
  StopZoom();  // a new request replaces a running glide
  isZooming = true;
  zoom_ = StartSequence(ZoomGlide(FindCamSize(viewSize), std::move(perStep)));
}

engine::Sequence CamManager::ZoomGlide(float target, std::function<void()> perStep) {
  const float from = fieldOfView();
  float t = 0.0f;
  for (;;) {
    t += engine::Time::deltaTime * kZoomRate;
    // Linear in t, which is held at 1 so that a long frame cannot overshoot: from 60 to 30
    // degrees, t = 0.5 gives 45.
    SetFieldOfView(from + (target - from) * std::min(t, 1.0f));
    if (perStep) perStep();
    co_await engine::EndOfFrame();
    if (t > 1.0f) {
      SetFieldOfView(target);
      // Called once more after the exact end value is set, so that whatever follows the zoom ends
      // up matching it.
      if (perStep) perStep();
      isZooming = false;
      co_return;
    }
  }
}

// Leaves the field of view where the glide had brought it. A stopped sequence does not reach its
// own last lines, so the flag is cleared here.
void CamManager::StopZoom() {
  if (zoom_) StopSequence(zoom_);
  zoom_ = {};
  isZooming = false;
}

void CamManager::StopViewTurn() {
  if (turn_) StopSequence(turn_);
  turn_ = {};
  isChangingView = false;
}

// The limits are angles worked out from the present distance and aspect, so they hold only until
// one of these changes. homeViewSize stays a size and is converted when the home view is asked
// for.
void CamManager::ConfigSolarCamView(float radius) {
  maxCamViewAngle = FindCamSize(radius * 2.5f);
  minCamViewAngle = FindCamSize(2.0f);
  homeViewSize = radius;
}

void CamManager::ChangeZoom(float delta) {
  if (cannotManualZoom || isChangingView || delta == 0.0f || isZooming || !cam) return;
  const float fov = fieldOfView();
  // The step is a share of the current angle: at 40 degrees a delta of 0.1 widens the view to 44.
  const float d = fov * delta;
  // A step that would cross a limit is dropped whole, not clipped.
  if (d > 0.0f && fov + d > maxCamViewAngle) return;
  // Each limit is tested only in its own direction, so a view that lies outside the range can
  // still be moved back towards it.
  if (d < 0.0f && fov + d < minCamViewAngle) return;
  SetFieldOfView(fov + d);
  isCustomView = true;
}

void CamManager::ChangeAngle(glm::vec2 delta) {
  if (isChangingView || isZooming || !camCenter) return;
  if (glm::length(delta) <= 1.0f) return;
  const glm::vec3 current = DegreeAngle::normalize(camCenter->LocalEulerAngles());
  // Sideways movement turns around y and vertical movement around x, both with the sign reversed:
  // a delta of (10, 0) turns the pivot by -10 around y.
  const glm::vec3 next = DegreeAngle::normalize(current + glm::vec3(-delta.y, -delta.x, 0.0f));
  SetPivot(next);
  currentAngle = next;
  isCustomView = true;
}

void CamManager::DirectChangeView(glm::vec3 angle) {
  StopZoom();
  // A running turn writes the angle on every frame and would undo the one set here.
  StopViewTurn();
  currentAngle = angle;
  SetPivot(angle);
}

void CamManager::SetPivot(const glm::vec3& angle) {
  if (camCenter) camCenter->SetLocalEulerAngles(angle);
}

// With viewIndex -1, rotate is itself the target angle. Otherwise it places the virtual pivot, and
// the target is worked out from there. The call is ignored while a turn is running.
void CamManager::SelectView(glm::vec3 rotate, int viewIndex) {
  if (isChangingView) return;
  if (viewIndex != -1) {
    if (viewIndex < 0 || viewIndex >= static_cast<int>(referenecePoints.size()) || !virtualCenter ||
        !virtualLookat || !referenecePoints[viewIndex]) {
      engine::LogWarning("CamManager: no reference point " + std::to_string(viewIndex));
      return;
    }
    // With rotate at zero, index 1 looks straight along +z, so the target comes out as zero on
    // each axis.
    virtualCenter->SetLocalEulerAngles(rotate);
    virtualLookat->LookAt(referenecePoints[viewIndex]->Position(), virtualCenter->Up());
    // The look direction in the rig's frame (the frame of the pivot), so that the turned virtual
    // pivot counts: the look node's own local angles would not change with `rotate`.
    const glm::quat inRig = virtualCenter->LocalRotation() * virtualLookat->LocalRotation();
    rotate = DegreeAngle::normalize(DegreeAngle::limited(engine::QuatToEuler(inRig)));
  }
  if (glm::length(currentAngle - rotate) < 1.0f) {
    currentAngle = rotate;
    SetPivot(rotate);
    return;
  }
  // Set before the start, because a turn can end in its very first step and clear the flag; set
  // afterwards, it would stay on.
  isChangingView = true;
  turn_ = StartSequence(ViewTurn(rotate));
}

engine::Sequence CamManager::ViewTurn(glm::vec3 target) {
  const glm::vec3 from = DegreeAngle::normalize(currentAngle);
  const glm::vec3 to = DegreeAngle::normalize(target);
  glm::vec3 rate{0.0f};
  // Each axis moves at the same speed in its own direction, so a shorter way ends sooner: 30
  // degrees take a third of a second, 90 a whole one.
  for (int i = 0; i < 3; ++i) rate[i] = static_cast<float>(DegreeAngle::DirectionOf(from[i], to[i])) * kTurnRate;
  for (;;) {
    glm::vec3 step = rate * engine::Time::deltaTime;
    for (int i = 0; i < 3; ++i) {
      // An axis with less left than one step jumps to its target and then stands still, so it does
      // not swing past it.
      if (DegreeAngle::AngleDifferent(currentAngle[i], target[i]) < std::fabs(step[i])) {
        currentAngle[i] = target[i];
        step[i] = 0.0f;
      }
    }
    // Once each axis has arrived, both lengths are 0, so the comparison has to include equality.
    if (glm::length(DegreeAngle::RotateDifferent(currentAngle, target)) <= glm::length(step)) {
      currentAngle = target;
      SetPivot(target);
      isChangingView = false;
      co_return;
    }
    currentAngle = DegreeAngle::normalize(currentAngle + step);
    SetPivot(currentAngle);
    co_await engine::EndOfFrame();
  }
}

void CamManager::UseHomeView() {
  // Does nothing unless the view was changed by hand, or while a way home is already running.
  if (!isCustomView || IsRunning(home_)) return;
  home_ = StartSequence(HomeSequence());
}

engine::Sequence CamManager::HomeSequence() {
  CamZoomTo(homeViewSize);
  // A turn already running (a preset view) would make the home turn be ignored; the home
  // request wins and turns from wherever the pivot is now.
  StopViewTurn();
  SelectView(initialCamDirection, -1);
  // Zoom and turn run side by side, so the view counts as custom until both have ended.
  co_await engine::WaitUntil([this] { return !isChangingView && !isZooming; });
  isCustomView = false;
}

// Takes a field of view in degrees, not a view size, and sets the pivot to zero rather than to the
// starting direction.
void CamManager::HomeView(float viewAngle) {
  StopZoom();
  StopViewTurn();
  currentAngle = glm::vec3(0.0f);
  SetPivot(currentAngle);
  SetFieldOfView(viewAngle);
}

void CamManager::ChangeToLayer(std::string_view layer) {
  if (!cam) return;
  // Replaces the whole mask with a single layer; an empty name brings back the mask recorded in
  // Bind.
  cam->cullingMask = layer.empty() ? standLayer : engine::Layers::Bit(engine::Layers::NameToLayer(layer));
}

// Changes only the mask in use, so a later ChangeToLayer drops a layer added here unless it is
// part of the new mask.
void CamManager::AddViewLayer(std::string_view layer) {
  if (cam && !layer.empty()) cam->cullingMask |= engine::Layers::Bit(engine::Layers::NameToLayer(layer));
}

void CamManager::RemoveViewLayer(std::string_view layer) {
  if (cam && !layer.empty()) cam->cullingMask &= ~engine::Layers::Bit(engine::Layers::NameToLayer(layer));
}

std::uint32_t CamManager::currentViewLayer() const { return cam ? cam->cullingMask : 0u; }
