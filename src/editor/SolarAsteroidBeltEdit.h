#pragma once
#include "economy/ButtonAP.h"
#include "economy/ButtonGP.h"
#include "engine/Node.h"
#include "menu/ButtonSimple.h"
#include "menu/CCMenu.h"
#include "menu/ControlBar.h"
#include "menu/MessageLabel.h"
#include "menu/ValueLabel.h"
#include "model/Direction.h"

class SolarSystem;
class AsteroidBelt;

// The editor of one belt about the system's centre, shown in place of the solar menu: a read-out
// page (rocks, turn, sense; ten more rocks for GP below 400) and, paid for in AP, an edit page
// with its speed, distance and tilt. While it is open the other belts and all orbit lines are
// hidden.
class SolarAsteroidBeltEdit : public CCMenu {
 public:
  static constexpr int kMaxAmount = 400;
  static constexpr int kRocksBought = 10;

  engine::Handle<MessageLabel> message;
  engine::Handle<ValueLabel> indexLabel, amountLabel, revolutionLabel;
  engine::Handle<ControlBar> speedBar, radiusBar, inclinationBar1, inclinationBar2;
  engine::Handle<ButtonSimple> directionButton;
  engine::Handle<ButtonGP> addAmountButton;
  engine::Handle<ButtonAP> editButton;
  engine::Handle<engine::Node> mainMenu, subMenu;
  GameDefine::Direction direction = GameDefine::Direction::CLOCK_WISE;
  engine::Handle<SolarSystem> solar;
  engine::Handle<AsteroidBelt> asteroidBelt;

  // Ten more rocks for the GP price of `buy`; false (nothing changes) when the player is short.
  static bool BuyRocks(ButtonGP* buy, AsteroidBelt* belt);
  // The belt's tilt from its record.
  static void ApplyTilt(AsteroidBelt* belt);

  void Awake() override;
  void Start() override;

  void Config(int index);
  void Show() override;
  void Hidden() override;
  void UpdateAmount();
  void UpdateRevolution();
  void UpdateDirectonButton();
  void AddAmount();
  void ChangeDirection();
  void EnableEdit();
  void ConfigSubMenu();
  void UpdateSpeedBar();
  void UpdateRadiusBar();
  void UpdateInclinationBar1();
  void UpdateInclinationBar2();
  void OnClickCloseButton();

 private:
  void ShowBelts();
};
