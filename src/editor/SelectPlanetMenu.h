#pragma once
#include <memory>
#include <string>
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

// The editor's planet picker: the gallery a page at a time, each body live on the render layer
// "Gallery" under its own camera. On confirm the opener gets `func` with the gallery index of
// the chosen body; the picker itself changes neither the gallery nor its file.
class SelectPlanetMenu : public CCMenu {
 public:
  static inline SelectPlanetMenu* share = nullptr;
  static constexpr const char* kGalleryLayer = "Gallery";
  // The preview camera's depth while the page shows, and while a pick waits for confirmation.
  static constexpr float kPageDepth = 10.0f;
  static constexpr float kPickedDepth = -1.0f;

  std::string func;
  std::string backFunc;
  engine::Handle<engine::gfx::Camera> uiCam;  // may be empty: the overlay has no camera of its own
  engine::Handle<engine::gfx::Camera> galleryCam;
  engine::Handle<engine::ui::Label> title;
  std::vector<engine::Handle<GalleryButton>> buttons;
  engine::Handle<engine::Node> nextButton, prevButton;
  engine::Handle<engine::Node> menu;
  engine::Handle<engine::Node> subMenu;
  // One entry per slot of the page (empty handles for empty slots).
  std::vector<engine::Handle<PlanetSystem>> planets;
  std::shared_ptr<GameDefine::PlanetGallery> gallery;
  int pageIndex = 0;  // kept between showings
  int pageAmount = 0;
  int currentIndex = -1;
  glm::vec3 refPosition{0.0f, -10000.0f, 0.0f};
  // Layout: previews are scaled down to fit a slot of this radius (world units); 0 keeps sizes.
  float slotRadius = 0;
  // Layout: while a pick waits for confirmation its preview is shown enlarged at this overlay
  // point (back in its slot on cancel). Off when pickedScale is 0.
  glm::vec2 pickedUiPosition{0, 0};
  float pickedScale = 0;
  // Layout: overlay units per world unit on the preview layer (0 leaves the camera alone).
  float uiUnitsPerWorldUnit = 0;

  void Awake() override;
  void OnDestroy() override;

  void ConfigMenuCallback(engine::Node* target, std::string resultFunc, std::string backFunction);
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

  int NumberOfPlanet() const;

 private:
  void ClearPreviews();
  void PlaceInSlot(PlanetSystem* preview, int slot);
  void SetGalleryCamDepth(float depth);
};
