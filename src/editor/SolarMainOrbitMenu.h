#pragma once
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "menu/ButtonSimple.h"
#include "menu/CCMenu.h"
#include "menu/ControlBar.h"
#include "menu/ControlDigitBar.h"
#include "menu/MessageLabel.h"
#include "model/Direction.h"
#include "model/PlanetGallery.h"

class ButtonAP;
class CircleOrbit;
class SolarSystem;
class PlanetSystem;

// Edits the central ring: how fast and which way it turns, a body added from the gallery, and
// the way into the body editor. While it is open the ring is drawn alone on "Zooming".
class SolarMainOrbitMenu : public CCMenu {
 public:
  static constexpr const char* viewLayer = "Zooming";

  std::string backFunc;
  engine::Handle<engine::ui::Label> title;
  engine::Handle<SolarSystem> solar;
  engine::Handle<CircleOrbit> orbit;
  engine::Handle<MessageLabel> message;
  engine::Handle<engine::Node> menu;
  engine::Handle<engine::ui::Label> planetTypeName;
  engine::Handle<engine::ui::Label> revolutionLabel;
  engine::Handle<ControlDigitBar> rotationBar;
  engine::Handle<ControlBar> planetSelectBar;
  engine::Handle<ButtonAP> addPlanetButton;
  engine::Handle<ButtonSimple> enterPlanetButton;
  engine::Handle<ButtonSimple> directionButton;
  std::shared_ptr<GameDefine::PlanetGallery> gallery;
  int planetIndex = -1;
  GameDefine::Direction direction = GameDefine::Direction::CLOCK_WISE;
  std::string oldviewLayer;

  void Awake() override;
  void Start() override;

  // The frame's configuration messages: the system's node, then the ring's node.
  void ConfigSolar(engine::Node* solarNode);
  void ConfigUseOrbit(engine::Node* orbitNode);
  void ConfigUseOrbit(CircleOrbit* ring);

  void Show() override;
  void Hidden() override;
  void BackToParentMenu();

  void OnClickDirectionButton();
  void OnSpeedChange();
  void OnClickAddPlanet();
  void OnCurrentPlanetChange();
  void OnClickEnterPlanetButton();

  void ConfirmGalleryPlanet(int index);
  void BackFromSelectPlanetMenu();
  void BackFromPlanetEdit();

  void UpdateMenuUI();
  void UpdateDirectionButton();
  void UpdateRevolutionLabel();
  void SelectPlanet(int index);

 private:
  void Notice(const std::string& key);
  void FitCamera();
  // AP taken for the body being added, given back if it cannot join the ring.
  std::int32_t paidAP_ = 0;
};
