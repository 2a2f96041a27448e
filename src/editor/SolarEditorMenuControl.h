#pragma once
#include "engine/Component.h"
#include "engine/Node.h"
#include "menu/CCMenu.h"
#include "editor/PlanetEditTarget.h"

#include "simulation/SolarSystem.h"
class SolarSystemMenu;

// The frame of the screen "SolarEditor": builds the current slot's system, routes between the
// editor's menus and saves the system to its slot when the player leaves.
//
// The menus of the central ring, an orbit and a solar belt are configured through their named
// message handlers (called on the menu component, shown or not) just before they show, so any
// CCMenu can take the part:
//   mainOrbitMenu         "ConfigSolar" (the system's node), "ConfigUseOrbit" (the main ring's node)
//   subOrbitMenu          "LoadOrbit" (the OrbitControl's node)
//   solarAsteroidBeltEdit "Config" (the belt's index)
//   planetEditMenu        "ConfigPlanetEdit" (a PlanetEditTarget object)
// A menu that is not there leaves the solar menu showing (logged). The back key sends the open
// one "BackToParentMenu".
class SolarEditorMenuControl : public engine::Component {
 public:
  static inline SolarEditorMenuControl* share = nullptr;
  static constexpr const char* kScreen = "SolarEditor";

  engine::Handle<SolarSystemMenu> solarSystemMenu;
  engine::Handle<CCMenu> mainOrbitMenu;
  engine::Handle<CCMenu> subOrbitMenu;
  engine::Handle<CCMenu> solarAsteroidBeltEdit;
  engine::Handle<CCMenu> planetEditMenu;

  SolarSystem* solar() const { return solar_.get(); }
  // Keeps the system and sizes the camera for it.
  void solar(SolarSystem* value);

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;  // the back key
  // Closes what is on top and shows its parent: the picker, then the body, belt, orbit and
  // central-ring menus (each gets "BackToParentMenu"), then the solar menu's open panel; from
  // the solar menu's own buttons the player leaves for the hub.
  void BackKey();

  void ConfigCamSize();
  void LoadSolarSystemMenu();
  void ShowSolarMenu();
  void HomeViewT();
  void HomeViewH();
  // False (logged) when the screen has no central-ring menu: the caller stays where it is.
  bool LoadMainOrbit();
  void LoadSubOrbitMenu(engine::Node* orbit);
  void BackFromSubOrbitMenu();
  void LoadSolarAsteroidBeltMenu(int index);
  void BackFromSolarAsteroidBeltMenu();
  // Opens the body editor on `target` (the central-ring and orbit menus call it); false (logged)
  // when the screen has no body editor, and the caller stays where it is.
  bool LoadPlanetEditMenu(const PlanetEditTarget& target);
  void BackToMainScene();

 private:
  engine::Handle<SolarSystem> solar_;
  bool leaving_ = false;
  bool saveFailed_ = false;
};
