#pragma once
#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace engine {
class Node;
namespace gfx {
class Camera;
}
namespace input {
class Input;
}
}  // namespace engine

class GalaxyControl;
class SolarSystem;

// The galaxy screen's camera rig: looks straight down on the player's system and follows it
// (the controller moves this node). Zoom is the field of view, fitted to the system at start,
// changed by pinch or wheel between limits and glided home. A tap outside the menus pushes the
// player's system towards the tapped side of the screen.
class GalaxyCam : public engine::Component {
 public:
  GalaxyControl* control = nullptr;
  engine::Node* camCenter = nullptr;
  engine::gfx::Camera* cam = nullptr;
  engine::gfx::Camera* uiCam = nullptr;  // the menus' camera (their hit test is the UI layer's)
  engine::input::Input* input = nullptr;  // the gesture source; the frame loop's when null

  float maxCamViewAngle = 60;
  float minCamViewAngle = 5;
  float homeViewValue = 30;
  glm::vec2 screenCenter{0.0f};
  float CamRadius = 0;
  float CamMaxRange = 0;
  bool isHomeZooming = false;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  void ZoomToSolar(const SolarSystem* solar);
  void ChangeZoom(float delta);
  void HomeZoom();
  float FindCamSize(float viewSize) const;
  void FindCamRadius();

  // True when the pointer is on a menu control: taps there never steer.
  bool doHitAnyUI() const;

  // The finger-down handler: the tap's offset from the screen centre becomes a push.
  void OnFingerDown(glm::vec2 screenPosition);

  float fieldOfView() const;

 private:
  engine::input::Input* source() const;
  void SetFieldOfView(float degrees);
  void ShowHomeZoomButton(bool visible);
  engine::Sequence HomeGlide();

  bool subscribed_ = false;
};
