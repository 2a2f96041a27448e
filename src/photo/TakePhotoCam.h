#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Node.h"

namespace engine {
namespace gfx {
class Camera;
}
namespace input {
class Input;
}
namespace physics {
class Collider;
}
}  // namespace engine

class SolarSystem;
class TakePhotoControl;

// The free camera of the photo screen. The rig node (this component's node) is the look-at
// point and moves over the system's plane; `camCenter` is the view pivot (pitch x, yaw y);
// `cam` sits on the pivot at a fixed local offset, so zooming changes the field of view only.
//
// Gestures come from the input layer's report each frame while the component is enabled: one
// finger drags, two fingers turn and pinch, the right mouse button turns, the wheel zooms. The
// three glides of the home action run on scaled time, so they stand still while the capture
// menu has stopped the clock; the gestures do not, they follow the fingers.
class TakePhotoCam : public engine::Component {
 public:
  static constexpr float movingRange = 120.0f;
  static constexpr const char* kPlaneName = "TestPlane";

  TakePhotoControl* control = nullptr;
  engine::Node* camCenter = nullptr;
  engine::gfx::Camera* cam = nullptr;
  engine::Node* movePoint = nullptr;
  engine::Node* moveRefPoint = nullptr;
  // The ground plane the drag is measured on. It is switched on only for the casts, so that it
  // never takes part in the bodies' overlaps.
  engine::physics::Collider* testPlane = nullptr;
  // Empty: the input the frame loop feeds.
  engine::input::Input* input = nullptr;

  float maxCamViewAngle = 179.0f;
  float minCamViewAngle = 0.01f;
  float homeViewValue = 60.0f;
  glm::vec2 screenCenter{0};
  float CamRadius = 0;
  float CamMaxRange = 0;
  glm::vec2 moveScale{0.005f, 0.005f};
  bool isHomeZooming = false;
  bool isChangingView = false;
  bool isMoving = false;
  bool stopTouchMove = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  void ZoomToSolar(const SolarSystem* solar);
  void ZoomToRadius(float radius);
  void HomeZoom();
  bool isHomeRunning() const { return IsRunning(home_); }

  void ChangeZoom(float delta);
  void ChangeAngle(glm::vec2 delta);
  void ChangePosition(glm::vec2 delta);

  float FindCamSize(float viewSize) const;
  void FindCamRadius();
  void FindMoveScale();

  float fieldOfView() const;
  void SetFieldOfView(float degrees);
  // The menus are under the pointer (or the album is open): gestures do nothing.
  bool doHitAnyUI() const;
  bool subscribed() const { return subscribed_; }

  // The gesture handler, called with this frame's report.
  void OnGesture(const engine::input::Input& in);

 private:
  engine::input::Input* source() const;
  void ShowHomeButton();
  engine::Sequence HomeSequence();
  engine::Sequence ZoomGlide();
  engine::Sequence ViewGlide(glm::vec3 target);
  engine::Sequence PositionGlide();

  bool subscribed_ = false;
  // The fingers on the screen began their touch on a menu: the gesture is the menu's until they lift.
  bool touchOnMenu_ = false;
  engine::SequenceHandle home_;
};
