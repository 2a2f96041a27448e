#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/ui/Label.h"
#include "menu/ButtonSelect.h"
#include "menu/ButtonSimple.h"
#include "menu/CCMenu.h"
#include "menu/ControlBar.h"
#include "menu/MessageLabel.h"
#include "menu/ValueLabel.h"
#include "model/Direction.h"
#include "model/Ellipse.h"
#include "model/OrbitParamenter.h"

class ButtonAP;
class ButtonGP;
class OrbitControl;
class OrbitDiagram;
class SolarSystem;
class VirtualCenter;

// Edits one elliptical orbit and the ring that travels on it, on four pages shown one at a time:
// the main page (travel speed and sense, zoom), the shape page (size, flattening, turn and tilts,
// paid in AP, with a diagram of the orbit), adding a body (GP) and the body chooser (the ring's
// own turning, the way into the body editor). While it is open the orbit and the central ring
// are drawn alone on "PlanetOrbit".
class SolarSubOrbitMenu : public CCMenu {
 public:
  static constexpr const char* viewLayer = "PlanetOrbit";
  // The selection marker's layer, drawn too while the body chooser is open.
  static constexpr const char* kMarkerLayer = "Zooming";
  static constexpr const char* kZoomPreference = "SubOrbitMenuIsOrbitZoom";
  // The diagram's ellipse: its (long, short) semi-axes vector is scaled to this length.
  static constexpr float kDiagramSize = 90.0f;

  engine::Handle<MessageLabel> message;
  engine::Handle<ButtonSelect> speedScale;
  engine::Handle<ControlBar> speedControl;
  engine::Handle<ButtonSimple> speedButton;
  engine::Handle<ButtonSimple> directionButton;
  engine::Handle<ValueLabel> orbitLength;
  engine::Handle<ValueLabel> orbitRevolution;
  engine::Handle<ButtonSelect> radiusScale;
  engine::Handle<ControlBar> radiusControl, distortionControl, rotationControl, inclinationControl, angleControl;
  VirtualCenter* virtualCenter = nullptr;
  engine::Handle<OrbitDiagram> diagram;  // draws orbitLine, inclinationLine and angleLine
  Ellipse refOrbit;
  engine::Handle<OrbitControl> orbit;
  std::shared_ptr<GameDefine::OrbitParamenter> parameter;
  engine::Handle<SolarSystem> solar;
  // Diagram markers: 0 the system's centre, 1 to 4 the ellipse at 0, 180, 90 and -90 degrees.
  std::array<engine::Node*, 5> orbitPoint{};
  std::array<engine::Node*, 2> inclinationPoint{};
  std::array<engine::Node*, 3> anglePoint{};  // 1 and 2 are the ends of the angle indicator
  engine::Handle<engine::Node> viewWindow;
  engine::Handle<engine::Node> mainMenu, subMenu, addPlanetSubMenu, selectPlanetSubMenu;
  engine::Handle<ButtonAP> editOrbitButton;
  engine::Handle<ButtonSimple> addPlanetButton, selectPlanetButton;
  engine::Handle<engine::ui::Label> GalleryPlanetCountLabel;
  engine::Handle<ButtonGP> confirmAddPlanetButton;
  engine::Handle<ButtonSimple> cancelAddPlanetButton;
  engine::Handle<ControlBar> selectPlanetBar;
  engine::Handle<ValueLabel> planetAmount;
  engine::Handle<engine::ui::Label> planetTypeName;
  engine::Handle<ButtonSimple> confirmSelectPlanetButton;
  engine::Handle<ControlBar> subOrbitSpeedbar;
  engine::Handle<engine::ui::Label> subOrbitRevolutionLabel;
  engine::Handle<ButtonSimple> subDirectionButton;
  GameDefine::Direction subDirection = GameDefine::Direction::CLOCK_WISE;
  std::string oldviewLayer;

  // The zoom choice; setting it stores the preference at once (1 far, 0 near).
  bool isPlanetZoom() const { return isPlanetZoom_; }
  void isPlanetZoom(bool value);

  void Awake() override;
  void Start() override;

  void LoadOrbit(engine::Node* orbitNode);
  void Show() override;
  void Hidden() override;
  void ReturnFromMainMenu();
  // The back key: the open page goes back to the main page; the main page leaves the menu.
  void BackToParentMenu();

  void LoadMenuValue();
  float FindZoomSize() const;
  void ZoomToCurrent();
  void PlanetZoom();
  void OrbitZoom();
  void OrbitView();

  void UpdateOrbitMainMenu();
  void ConfigSpeedBar();
  void OnSelectOrbitSpeedScale(int index);
  void ChangeOrbitSpeed();
  void ConfigRevolutionDisplay();
  void OnClickSpeedButton();
  void UpdateSpeedButton();
  void OnClickDirectionButton();
  void UpdateDirectionButton();

  void LoadSubMenu();
  void UpdateOrbitSubMenu();
  void OnSelectRadiusScale(int index);
  void ChangeOrbitSize();
  void ChangeOrbitAngle();
  void CloseSubMenu();
  void UpdateAfterEditOrbit();

  void DrawOrbit();
  void DrawInclination();
  void DrawAngle();

  void OnClickAddPlanet();
  void ConfirmAddPlanet();
  void ConfirmGalleryPlanet(int index);
  void BackFromSelectPlanetMenu();
  void BackFromAddPlanetSubMenu();

  void OnClickSelectPlanetButton();
  void OnPlanetSelectChange();
  void OnSubOrbitSpeedChange();
  void UpdateSubOrbitRevolutionLabel();
  void OnClickChangeSubDirection();
  void UpdateSubDirectionButton();
  void OnClickEnterPlanetButton();
  void BackFromPlanetEdit();
  void BackFromPlanetSelect();

 private:
  engine::Sequence InitialSequence();
  void ShowPage(engine::Node* page);
  void MarkPlanet(int index);
  void Notice(const std::string& key);
  void FitCameraLimits();
  bool isPlanetZoom_ = true;
  bool opening_ = false;
  // GP taken for the body being added, given back if it cannot join the ring.
  std::int32_t paidGP_ = 0;
  engine::SequenceHandle opening_seq_;
};
