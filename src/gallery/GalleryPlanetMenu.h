#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "economy/DisplayCoin.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/gfx/Camera.h"
#include "model/PlanetDetail.h"
#include "model/PlanetGallery.h"
#include "menu/MessageLabel.h"

class CamManager;
class GalleryPlanetList;
class GalleryZoomIn;
class PlanetSystem;

// The controller of the screen "PlanetGallery": the gallery as loaded when the screen started,
// the page of live previews and the close-up of one body.
class GalleryPlanetMenu : public engine::Component {
 public:
  engine::Handle<engine::Node> root;                // the screen's overlay
  engine::Handle<engine::gfx::Camera> cam;          // draws the page of previews
  CamManager* camManager = nullptr;                 // the close-up camera rig
  engine::Handle<DisplayCoin> display;
  engine::Handle<MessageLabel> message;
  int numberOfPlanetInGallery = 0;
  std::shared_ptr<GameDefine::PlanetGallery> gallery;
  engine::Handle<GalleryPlanetList> galleryListMenu;
  engine::Handle<GalleryZoomIn> zoomInMenu;

  // Screens taller than 16:9 widen the page camera so the page keeps its visible width.
  static constexpr float kTallAspect = 1.7777778f;
  static constexpr float kSizePerAspect = 5.625f;

  void Awake() override;  // loads the gallery
  void Start() override;  // fits the page camera and shows the page
  // The back key, handled here once for both views: the close-up goes back one step, the page
  // leaves the screen.
  void Update() override;

  glm::vec3 WorldPosition(glm::vec2 uiPosition) const;
  // Puts `detail` at `index` and saves; "Something Error!" when there is no such element.
  void SaveChange(int index, std::shared_ptr<GameDefine::PlanetDetail> detail);
  void LoadZoomInMenu(PlanetSystem* planet, int index);
  void ReturnFromZoomInMenu();
  static std::string GetString(std::string_view text);
  // The page camera's size for a screen of this many pixels (`base` for 16:9 and wider).
  static float PageCameraSize(float base, float width, float height);
};
