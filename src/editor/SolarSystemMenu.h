#pragma once
#include <cstdint>

#include "engine/Node.h"
#include "menu/ButtonSimple.h"
#include "menu/CCMenu.h"
#include "menu/MessageLabel.h"
#include "menu/ValueLabel.h"

class CamManager;
#include "simulation/SolarSystem.h"
class SolarSelectOrbitMenu;
class SolarSelectAsteroidBeltMenu;
class SolarAddOrbitMenu;
class SolarAddAsteroidMenu;

// The top menu of the solar editor: read-outs of the system, the orbit-line switch, and the
// ways into the central ring, the orbits and the belts, and to add an orbit (AP) or a belt (GP).
class SolarSystemMenu : public CCMenu {
 public:
  static constexpr const char* kOrbitLinePreference = "ShowOrbitLineOnSolorMenu";

  engine::Handle<ValueLabel> totalNumberOfPlanet, totalNumberOfCenterPlanet, totalNumberOfOrbit,
      totalNumberOfAsteroidBelt;
  engine::Handle<engine::Node> infoGroup;
  engine::Handle<engine::Node> buttons;
  engine::Handle<ButtonSimple> enterSolarCenterButton, showOrbitLine, addOrbitButton, selectOrbitButton,
      addAsteroidBeltButton, selectAsteroidBeltButton;
  engine::Handle<SolarSelectOrbitMenu> selectOrbit;
  engine::Handle<SolarSelectAsteroidBeltMenu> selectAsteroidBelt;
  engine::Handle<SolarAddOrbitMenu> addOrbitMenu;
  engine::Handle<SolarAddAsteroidMenu> addAsteroidMenu;
  engine::Handle<MessageLabel> message;
  CamManager* camManager = nullptr;
  engine::Handle<SolarSystem> solar;
  bool isFirstStart = true;

  // Orbit lines drawn; setting it stores the preference at once (1 while hidden, 0 while shown).
  bool isShowOrbitLine() const { return isShowOrbitLine_; }
  void isShowOrbitLine(bool value);

  void Awake() override;

  void Show() override;
  void Hidden() override;
  void ConfigTargetSolar(SolarSystem* target);
  void LoadMenuValue();
  void DisplayInfo();
  void ZoomSolar();
  void UpdateOrbitLineButton();

  void OnClickEnterSolarCenter();
  void OnClickShowOrbitLine();
  void OnClickAddOrbitButton();
  void OnClickSelectOrbitButton();
  void OnClickAddAsteriodBeltButton();
  void OnClickSelectAsteroidBeltButton();

  void ConfirmAddOrbit();
  void CancelAddOrbit();
  void ConfirmFirstOrbitPlanet(int index);
  void CancelSelectFirstOrbitPlanet();
  void ConfirmEnterOrbit(int index);
  void CancelSelectOrbit();
  void ConfirmAddAsteroidBelt();
  void CancelAddAsteroidBelt();
  void ConfirmEnterAsteroidBelt(int index);
  void CancelEnterAsteroidBelt();
  // The back key on this menu: the open panel closes as its cancel button would; false when no
  // panel is open.
  bool BackFromPanel();

 private:
  void FrameGrownSystem();
  void SetActive(const engine::Handle<engine::Node>& n, bool state);
  // AP taken for the orbit being added, given back if the orbit cannot be made.
  std::int32_t paidAP_ = 0;
  bool isShowOrbitLine_ = true;
};
