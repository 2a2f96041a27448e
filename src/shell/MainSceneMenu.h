#pragma once
#include <vector>

#include "engine/Node.h"
#include "menu/ButtonSimple.h"
#include "menu/CCMenu.h"
#include "menu/MessageLabel.h"

class MainSelectPlanetMenu;

// The hub's main menu: its buttons lead to every mode of the game. Button 0 enters the current
// solar system or creates the first one; button 8 is there only while a current system exists.
class MainSceneMenu : public CCMenu {
 public:
  static constexpr int kEnterButton = 0;
  static constexpr int kSolarOnlyButton = 8;

  engine::Handle<MessageLabel> message;
  engine::Handle<MainSelectPlanetMenu> selectPlanet;
  std::vector<engine::Handle<ButtonSimple>> buttons;

  void Show() override;
  void Hidden() override;

  void OnClickEnterSolar();
  void OnClickLoadSolar();
  void OnClickCreatePlanet();
  void OnClickLoadPlanetGallery();
  void OnClickLoadGalaxy();
  void OnClickLoadCoin();
  void OnClickOption();
  void OnClickReviewApp();
  void OnClickCaptureButton();

  // A current solar system exists: the slot store holds the current slot's record.
  static bool HasCurrentSolar();

 private:
  void LoadScreen(const char* name);
};
