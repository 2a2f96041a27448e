#pragma once
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Node.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/Label.h"
#include "gallery/GalleryButton.h"
#include "model/PlanetDetail.h"
#include "model/PlanetGallery.h"
#include "menu/CCMenu.h"

class PlanetSystem;

// The hub's star picker: the stars of the gallery a page at a time, each shown live by its own
// camera on the render layer "Gallery"; the chosen star leaves the gallery and becomes the
// central body of the first solar system (sent to the hub as "CreateSolar").
class MainSelectPlanetMenu : public CCMenu {
 public:
  static constexpr const char* kGalleryLayer = "Gallery";
  // The preview camera's depth while the page shows, and while a pick waits for confirmation.
  static constexpr float kPageDepth = 10.0f;
  static constexpr float kPickedDepth = -1.0f;

  engine::Handle<engine::gfx::Camera> galleryCam;
  engine::Handle<engine::ui::Label> title;
  std::vector<engine::Handle<GalleryButton>> buttons;
  engine::Handle<engine::Node> nextButton, prevButton;
  engine::Handle<engine::Node> menu;
  engine::Handle<engine::Node> subMenu;
  std::vector<engine::Handle<PlanetSystem>> planets;
  std::vector<std::shared_ptr<GameDefine::PlanetDetail>> stars;
  std::shared_ptr<GameDefine::PlanetGallery> gallery;
  int pageIndex = 0;  // kept between showings
  int pageAmount = 0;
  int currentIndex = -1;
  glm::vec3 refPosition{0.0f, -10000.0f, 0.0f};
  // Layout: the previews are scaled down to fit a slot of this radius (world units).
  float slotRadius = 0;
  // Layout: while a pick waits for confirmation, its preview is shown enlarged at this overlay
  // point (and goes back to its slot on cancel). Off when pickedScale is 0.
  glm::vec2 pickedUiPosition{0, 0};
  float pickedScale = 0;
  // Layout: overlay units per world unit on the preview layer, kept on every screen shape by
  // sizing the preview camera to the canvas when the menu shows (0 leaves the camera alone).
  float uiUnitsPerWorldUnit = 0;

  void Awake() override;
  void OnDestroy() override;

  void ConfigGallery(std::shared_ptr<GameDefine::PlanetGallery> g);
  void Show() override;
  void Hidden() override;
  void LoadPage();
  void NextPage();
  void PrevPage();
  std::shared_ptr<GameDefine::PlanetDetail> LoadPlanetDetal(int index) const;
  glm::vec3 WorldPosition(glm::vec2 uiPosition) const;
  void SelectPlanet(int index);
  void ConfirmSelect();
  void CancelSelect();
  void BackToParentMenu();

 private:
  void ClearPreviews();
  void PlaceInSlot(PlanetSystem* preview, int slot);
  void SetGalleryCamDepth(float depth);
};
