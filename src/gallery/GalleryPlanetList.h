#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "gallery/GalleryButton.h"
#include "model/PlanetDetail.h"

class GalleryPlanetMenu;
class PlanetSystem;

// The page view of the gallery screen: a page of slots, each with its body shown live.
class GalleryPlanetList : public engine::Component {
 public:
  engine::Handle<GalleryPlanetMenu> menu;
  engine::Handle<engine::Node> topLight;
  engine::Handle<engine::ui::Label> countLabel;
  std::vector<engine::Handle<GalleryButton>> buttons;
  engine::Handle<engine::Node> nextButton, prevButton;
  std::vector<engine::Handle<PlanetSystem>> planets;  // the current page, in slot order
  int planetCount = 0;
  int pageIndex = 0;
  int pageAmount = 0;
  // Layout: previews are scaled down to fit a slot of this radius (world units).
  float slotRadius = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void LoadPage();
  void NextPage();
  void PrevPage();
  void ExitPage();
  void SelectPlanet(int index);
  void ReturnFromZoomInMenu();
  std::shared_ptr<GameDefine::PlanetDetail> LoadPlanetDetal(int index) const;
  static std::string GetString(std::string_view text);

 private:
  void ClearPreviews();
};
