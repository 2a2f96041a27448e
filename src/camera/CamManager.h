#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Node.h"

namespace engine::gfx {
class Camera;
}

// The main camera of the hub, the editor and the growing screens. The camera orbits a pivot
// (`camCenter`): it is a child of the pivot and looks at it along the pivot's local +z from a
// fixed distance. Turning the view turns the pivot; zooming changes the field of view only.
//
// Zoom glides and view turns are sequences on scaled time (a time scale of 0 freezes them).
// While a zoom glide runs `isZooming` is set: manual zoom and turn are refused, a new zoom
// request replaces the running glide, and the home sequence waits for it.
class CamManager : public engine::Component {
 public:
  // The camera of the current screen; it also answers the simulation's CameraLink hooks.
  static inline CamManager* share = nullptr;

  // --- the rig (made by CreateRig or by a screen's layout, then Bind)
  engine::Node* camCenter = nullptr;
  engine::Node* virtualCenter = nullptr;
  engine::Node* virtualLookat = nullptr;
  std::vector<engine::Node*> referenecePoints;
  engine::gfx::Camera* cam = nullptr;

  glm::vec3 currentAngle{0};
  glm::vec3 initialCamDirection{0};
  bool isChangingView = false;
  bool isZooming = false;
  float baseViewAngle = 60.0f;
  std::uint32_t standLayer = 0xffffffffu;
  float maxCamViewAngle = 179.0f;
  float minCamViewAngle = 0.01f;
  bool cannotManualZoom = false;
  bool isCustomView = false;
  float homeViewSize = 10.0f;

  // Values of the scene's rig.
  struct RigSettings {
    float distance = 100.0f;                  // camera to pivot
    float fieldOfView = 20.0f;                // initial, degrees
    glm::vec3 direction{25.0f, 0.0f, 0.0f};   // the pivot's initial (home) Euler angles
    std::uint32_t cullingMask = 0xffffffffu;  // layers shown
    float nearClip = 0.3f;
    float farClip = 2000.0f;
  };
  // Builds the rig under `parent` ("CamManager" / "camCenter" / "MainCamera", "virtualCenter"
  // with "virtualLookat" and three reference points) and returns the bound controller.
  static CamManager* CreateRig(engine::Node* parent, const RigSettings& settings);
  static CamManager* CreateRig(engine::Node* parent) { return CreateRig(parent, RigSettings{}); }

  // Takes the rig and records the creation state (home direction, base field of view, layers).
  void Bind(engine::Node* center, engine::gfx::Camera* camera, engine::Node* virtualCenterNode = nullptr,
            engine::Node* virtualLookatNode = nullptr, std::vector<engine::Node*> referencePoints = {});

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  // --- interfaces
  float fieldOfView() const;
  void SetFieldOfView(float degrees);
  // baseViewAngle / the current field of view; 1 if it cannot be computed.
  float camRatio() const;
  engine::Node* sunPosition() const;
  // The node of the slot store's current system, if any.
  engine::Node* masterSolarPosition() const;
  // The camera's distance from the pivot (absolute local z).
  float distance() const;

  // Vertical field of view, degrees, that shows viewSize above and below the centre.
  float FindCamSize(float viewSize) const;
  void DirectConfigCamSize(float viewSize);
  // Zoom glide to FindCamSize(viewSize); `perStep` runs after each step (line widths).
  void CamZoomTo(float viewSize, std::function<void()> perStep);
  void CamZoomTo(float viewSize) { CamZoomTo(viewSize, std::function<void()>{}); }
  // With an orbit (anything with UpdateLineSize): its lines are re-thickened every step.
  template <class Orbit>
  void CamZoomTo(float viewSize, Orbit* orbit);
  // Zoom glide to max(solar.Radius, 3), re-thickening the whole system's lines.
  template <class Solar>
  void CamZoomToSolar(Solar* solar);
  template <class Solar>
  void ConfigSolarCamView(Solar* solar);
  // The same from a system radius.
  void ConfigSolarCamView(float radius);

  void ChangeZoom(float delta);
  void ChangeAngle(glm::vec2 delta);
  void DirectChangeView(glm::vec3 angle);
  void SelectView(glm::vec3 rotate, int viewIndex = -1);
  void UseHomeView();
  void HomeView(float viewAngle);

  // With a layer name the camera shows only that layer; with none (or an empty name), standLayer.
  void ChangeToLayer(std::string_view layer = {});
  void AddViewLayer(std::string_view layer);
  void RemoveViewLayer(std::string_view layer);
  std::uint32_t currentViewLayer() const;

  bool isHomeViewRunning() const { return IsRunning(home_); }

 private:
  engine::Sequence ZoomGlide(float target, std::function<void()> perStep);
  engine::Sequence ViewTurn(glm::vec3 target);
  engine::Sequence HomeSequence();
  void RegisterShare();
  void StopZoom();
  void StopViewTurn();
  void SetPivot(const glm::vec3& angle);

  template <class Solar>
  static float RadiusOf(Solar& solar) {
    if constexpr (requires { solar.Radius(); }) {
      return static_cast<float>(solar.Radius());
    } else {
      return static_cast<float>(solar.Radius);
    }
  }

  engine::SequenceHandle zoom_, turn_, home_;
};

template <class Orbit>
void CamManager::CamZoomTo(float viewSize, Orbit* orbit) {
  if (!orbit) {
    CamZoomTo(viewSize);
    return;
  }
  engine::Handle<Orbit> h(orbit);
  CamZoomTo(viewSize, [h] {
    if (Orbit* o = h.get()) o->UpdateLineSize();
  });
}

template <class Solar>
void CamManager::CamZoomToSolar(Solar* solar) {
  if (!solar) return;
  engine::Handle<Solar> h(solar);
  CamZoomTo(std::max(RadiusOf(*solar), 3.0f), [h] {
    if (Solar* s = h.get()) s->UpdateLineSize();
  });
}

template <class Solar>
void CamManager::ConfigSolarCamView(Solar* solar) {
  if (solar) ConfigSolarCamView(RadiusOf(*solar));
}
