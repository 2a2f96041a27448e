#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "model/PlanetDetail.h"
#include "menu/CCMenu.h"

class ButtonSimple;
class DeviceCallManager;

// The controller of the hub "MainScene": switches between the hub's menus (they reach it by
// named messages), shows the current slot's solar system behind them (or the placeholder when
// the slot is empty) and founds the first solar system on a star from the gallery.
class MainSceneControl : public engine::Component {
 public:
  engine::Handle<engine::ui::Label> title;
  engine::Handle<engine::Node> initialSolar;
  engine::Handle<CCMenu> mainMenu, loadingMenu, coinMenu, optionMenu, freeCoinMenu, quitMenu, selectPlanetMenu,
      languageMenu;
  engine::Handle<CCMenu> currentMenu;
  DeviceCallManager* device = nullptr;

  void Awake() override;   // preferences and platform bridge; message handlers
  void Start() override;   // main menu, then the current slot
  void Update() override;  // the back key on the main menu opens the quit menu

  // --- operations sent by the menus
  void LoadMainMenu();
  void LoadLoadingMenu() { ChangeMenu(loadingMenu.get()); }
  void LoadSelectPlanetMenu() { ChangeMenu(selectPlanetMenu.get()); }
  void LoadCoinMenu() { ChangeMenu(coinMenu.get()); }
  void LoadFreeCoinMenu() { ChangeMenu(freeCoinMenu.get()); }
  void LoadOptionMenu() { ChangeMenu(optionMenu.get()); }
  void LoadLanguageMenu() { ChangeMenu(languageMenu.get()); }
  void BackGromLanguageMenu();
  void LoadQuitMenu() { ChangeMenu(quitMenu.get()); }
  void LoadNextSolar(int index);
  void CreateSolar(std::shared_ptr<GameDefine::PlanetDetail> planetDetail);

  void ChangeMenu(CCMenu* nextMenu);
  static std::string GetString(std::string_view text);
  void LoadSolar();

 private:
  // The return button a sub-menu holds in its own field, if it has one.
  static ButtonSimple* ReturnButtonOf(CCMenu* menu);
  void ShowPlaceholder();
  void FrameSolar();
};
