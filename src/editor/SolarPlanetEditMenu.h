#pragma once
#include <cstdint>
#include <string>

#include "engine/Node.h"
#include "menu/CCMenu.h"
#include "menu/MessageLabel.h"

class SolarPlanetMainMenu;
class SolarPlanetDetailEdit;
class SolarPlanetAsteroidMenu;
class SolarPlanetRingMenu;
class SolarPlanetSatelliteMenu;
class SolarSystem;
class OrbitControl;
class CircleOrbit;
class PlanetSystem;
class CamManager;
class MenuAreaViewport;
struct PlanetEditTarget;

// The body editor: one body of a ring shown alone on its own render layer with the camera
// following it, its main page, the axis and spin page, the satellite, ring and belt pages and
// the panels that confirm a change of kind or the body's end. Opened through "ConfigPlanetEdit"
// and Show; closing sends `backFunc` to `targetControl`.
//
// The back key (the frame sends "BackToParentMenu") closes whatever is open on top: a page or
// panel returns to the main page, the main page closes the editor.
class SolarPlanetEditMenu : public CCMenu {
 public:
  static inline SolarPlanetEditMenu* share = nullptr;
  static constexpr const char* kViewLayer = "PlanetEdit";

  engine::Handle<MessageLabel> message;
  std::string func;
  std::string backFunc = "BackFromPlanetEdit";
  engine::Handle<SolarPlanetMainMenu> mainMenu;
  engine::Handle<SolarPlanetDetailEdit> editMenu;
  engine::Handle<SolarPlanetAsteroidMenu> asteroidMenu;
  engine::Handle<SolarPlanetRingMenu> ringMenu;
  engine::Handle<SolarPlanetSatelliteMenu> satelliteMenu;
  engine::Handle<engine::Node> neutronStarMenu, blackHoleMenu, destroyMenu;
  engine::Handle<SolarSystem> solar;
  engine::Handle<OrbitControl> orbit;
  engine::Handle<CircleOrbit> circleOrbit;
  engine::Handle<PlanetSystem> planet;
  CamManager* cam = nullptr;
  std::uint32_t currentCamViewLayer = 0;
  std::string oldviewLayer;
  std::string viewLayer = kViewLayer;
  // The band at the bottom that the pages cover; the body is framed above it (0: as it is).
  float pageUnits = 0;

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;  // the camera follows the body
  void OnBackKey();

  void ConfigMenuCallback(engine::Node* target, std::string back);
  // False (logged) when the ring has no body at `index`.
  bool Config(int index, CircleOrbit* ring, OrbitControl* ellipse = nullptr);
  void ConfigPlanetEdit(const PlanetEditTarget& target);

  void Show() override;
  void Hidden() override;
  void BackToParentMenu();
  void ConfigCamViewSize();
  void PlanetSizeChange();

  void LoadEditMenu();
  void BackFromEditMenu();
  void LoadAsteroidMenu();
  void BackFromAsteroidMenu();
  void LoadRingMenu();
  void BackFromRingMenu();
  void LoadSatelliteMenu();
  void BackFromSatelliteMenu();

  void LoadNeutronStarMenu();
  void ConfirmTransfromToNeutronStar();
  void CancelTransformToNeutronStar();
  void LoadBlackHoleMenu();
  void ConfirmTransfromToBlackHole();
  void CancelTransfromToBlackHole();
  void LoadDestroyMenu();
  void ConfirmDestroyPlanet();
  void CancelDestroyPlanet();

 private:
  // Shows `page` (a sub-page's menu or a panel) in place of the main page.
  void SwapFromMain(CCMenu* page);
  void BackToMain(CCMenu* page);
  void OpenPanel(const engine::Handle<engine::Node>& panel);
  void ClosePanel(const engine::Handle<engine::Node>& panel);
  // Replaces the body by a new level-0 neutron star or black hole in the same place.
  void TransformTo(bool blackHole, const engine::Handle<engine::Node>& panel);
  void HideAllPages();
  bool OnTop(const engine::Handle<engine::Node>& n) const;
  MenuAreaViewport* Viewport() const;
  float oldBottomUnits_ = 0;
};
