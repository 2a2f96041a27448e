/*
 * Runs the hub as a switch between menus over one live solar system. Menus send named messages,
 * which Awake binds to handlers, and ChangeMenu hides the open menu before it shows the next. The
 * system behind them follows SolarManager: its index names the slot, its record decides between
 * system and placeholder, and its currentSolar points to the built nodes. Loading a slot and
 * founding a system both replace that pointer and then frame the camera on the result.
 */
#include "shell/MainSceneControl.h"

#include "menu/UiWiring.h"

#include <cstdio>

#include "camera/CamManager.h"
#include "platform/StateManager.h"
#include "engine/World.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "engine/os/Log.h"
#include "engine/ui/Localization.h"
#include "menu/NumberFormat.h"
#include "menu/UiWiring.h"
#include "gallery/GalleryManager.h"
#include "model/SolarManager.h"
#include "platform/DeviceCallManager.h"
#include "shell/MainCoinMenu.h"
#include "shell/MainFreeCoinMenu.h"
#include "shell/MainLoadingMenu.h"
#include "shell/MainOptionMenu.h"
#include "shell/MainSceneMenu.h"
#include "menu/MessageLabel.h"
#include "simulation/Creator.h"
#include "simulation/PlanetSystem.h"
#include "simulation/SolarSlots.h"
#include "simulation/SolarSystem.h"

void MainSceneControl::Awake() {
  StateManager::Setup();
  device = DeviceCallManager::share();
  // The menus pass these strings to CallFunction, so both sides must keep exactly the same
  // spelling, odd or not.
  OnMessage("LoadMainMenu", &MainSceneControl::LoadMainMenu);
  OnMessage("LoadLoadingMenu", &MainSceneControl::LoadLoadingMenu);
  OnMessage("LoadSelectPlanetMenu", &MainSceneControl::LoadSelectPlanetMenu);
  OnMessage("LoadCoinMenu", &MainSceneControl::LoadCoinMenu);
  OnMessage("LoadFreeCoinMenu", &MainSceneControl::LoadFreeCoinMenu);
  OnMessage("LoadOptionMenu", &MainSceneControl::LoadOptionMenu);
  OnMessage("LoadLanguageMenu", &MainSceneControl::LoadLanguageMenu);
  OnMessage("BackGromLanguageMenu", &MainSceneControl::BackGromLanguageMenu);
  OnMessage("LoadQuitMenu", &MainSceneControl::LoadQuitMenu);
  OnMessage("LoadNextSolar", &MainSceneControl::LoadNextSolar);
  OnMessage("CreateSolar", &MainSceneControl::CreateSolar);
}

void MainSceneControl::Start() {
  LoadMainMenu();
  LoadSolar();
}

void MainSceneControl::Update() {
  const engine::input::Input* in = engine::input::CurrentInput();
  if (!in || !in->WasBackPressed()) return;
  CCMenu* open = currentMenu.get();
  if (!open || open == quitMenu.get()) return;  // the quit question answers the key itself
  if (open != mainMenu.get()) {
    // A sub-menu goes back one step, as its own return button does, whatever its node is called;
    // menus without one answer through a back arrow (or a pick's "No") by name.
    if (ButtonSimple* back = ReturnButtonOf(open); back && PressShownButton(back->node(), {back->node()->name()}))
      return;
    PressShownButton(open->node(), {"No", "Back"});
    return;
  }
  // The quit menu asks first; a hub built without one leaves at once, as back does at the root.
  if (quitMenu.get())
    LoadQuitMenu();
  else if (world())
    world()->Quit();
}

// The casts are needed because each menu class declares the field on its own, as retrunButton in
// two of them and returnButton in the other two. A null result sends Update on to the search by
// button name.
ButtonSimple* MainSceneControl::ReturnButtonOf(CCMenu* menu) {
  if (auto* m = dynamic_cast<MainOptionMenu*>(menu)) return m->retrunButton.get();
  if (auto* m = dynamic_cast<MainCoinMenu*>(menu)) return m->retrunButton.get();
  if (auto* m = dynamic_cast<MainFreeCoinMenu*>(menu)) return m->returnButton.get();
  if (auto* m = dynamic_cast<MainLoadingMenu*>(menu)) return m->returnButton.get();
  return nullptr;
}

void MainSceneControl::LoadMainMenu() {
  if (device) device->LoadAdReward();
  ChangeMenu(mainMenu.get());
}

void MainSceneControl::BackGromLanguageMenu() {
  // LoadSolar does not run on the way back from the language menu, so the title it set earlier is
  // written again here.
  if (auto* t = title.get()) t->SetText(NumberFormat::SlotTitle(SolarManager::currentIndex()));
  ChangeMenu(optionMenu.get());
}

void MainSceneControl::LoadNextSolar(int index) {
  if (index < 1) {
    engine::LogWarning("MainScene: no slot " + std::to_string(index) + "; slots start at 1");
    return;
  }
  // Picking the current slot again does not rebuild its system. Otherwise the index moves first,
  // since LoadSolar works from the stored index.
  if (index == SolarManager::currentIndex()) return;
  SolarManager::currentIndex(index);
  LoadSolar();
}

// A null nextMenu closes the open menu and leaves none, after which Update ignores the back key.
// currentMenu changes last, so during Show it still holds the former menu.
void MainSceneControl::ChangeMenu(CCMenu* nextMenu) {
  if (CCMenu* current = currentMenu.get()) current->Hidden();
  if (nextMenu) nextMenu->Show();
  currentMenu = nextMenu;
}

std::string MainSceneControl::GetString(std::string_view text) {
  return engine::ui::Localization::Instance().Get(text, /*warnMissing=*/true);
}

void MainSceneControl::ShowPlaceholder() {
  if (engine::Node* placeholder = initialSolar.get()) placeholder->SetActive(true);
  if (CamManager* cam = CamManager::share) {
    cam->DirectChangeView({0, 0, 0});
    cam->CamZoomTo(6.0f);
    // Zoom stays locked over an empty slot until FrameSolar has a system to frame.
    cam->cannotManualZoom = true;
  }
}

void MainSceneControl::FrameSolar() {
  SolarManager* slots = SolarManager::share;
  CamManager* cam = CamManager::share;
  if (!slots || !cam || !slots->currentSolar) return;
  cam->DirectChangeView({25, 0, 0});
  cam->CamZoomToSolar(slots->currentSolar);
  cam->cannotManualZoom = false;
  cam->ConfigSolarCamView(slots->currentSolar);
}

void MainSceneControl::LoadSolar() {
  SolarManager* slots = SolarManager::share;
  if (!slots) {
    engine::LogError("MainScene: no slot store");
    return;
  }
  // Sets currentSolarParameter, where null stands for an empty slot. The old system is destroyed
  // in either case, so it does not stay on view under another slot's title.
  slots->LoadCurrentSolarParameter();
  if (auto* t = title.get()) t->SetText(NumberFormat::SlotTitle(SolarManager::currentIndex()));
  if (slots->currentSolar) {
    slots->currentSolar->node()->Destroy();
    slots->currentSolar = nullptr;
  }
  if (!slots->currentSolarParameter) {
    ShowPlaceholder();
    return;
  }
  if (engine::Node* placeholder = initialSolar.get()) placeholder->SetActive(false);
  slots->currentSolar = SolarSlots::LoadSolarSystem(slots->currentSolarParameter);
  FrameSolar();
}

void MainSceneControl::CreateSolar(std::shared_ptr<GameDefine::PlanetDetail> planetDetail) {
  SolarManager* slots = SolarManager::share;
  Creator* creator = Creator::share;
  // The star has already left the gallery file; whatever stops the founding gives it back.
  auto fail = [&](const char* why) {
    engine::LogError(std::string("MainScene: no solar system founded: ") + why);
    if (planetDetail && !GalleryManager::SendPlanetToGallery(planetDetail))
      engine::LogError("MainScene: the star could not be returned to the gallery");
    // The main menu has to be opened before the message is shown, because the message label
    // belongs to it.
    LoadMainMenu();
    if (auto* menu = dynamic_cast<MainSceneMenu*>(mainMenu.get()))
      if (MessageLabel* message = menu->message.get()) message->ShowMessage(GetString("Something Error!"), 1.0f);
  };
  if (!planetDetail || !slots || !creator) {
    fail("nothing to build with");
    return;
  }
  // A slot that holds a system is never overwritten by a new one.
  if (slots->currentSolarParameter) {
    fail("the current slot holds a system");
    return;
  }
  if (engine::Node* placeholder = initialSolar.get()) placeholder->SetActive(false);
  if (slots->currentSolar) {
    slots->currentSolar->node()->Destroy();
    slots->currentSolar = nullptr;
  }
  SolarSystem* solar = creator->CreateEmptySolarSystem();
  PlanetSystem* star = solar ? creator->CreatePlanet(planetDetail) : nullptr;
  if (!star) {
    // The empty system is not yet stored anywhere, so it has to be destroyed here or its node
    // would stay in the scene.
    if (solar) solar->node()->Destroy();
    ShowPlaceholder();
    fail("the star cannot be built");
    return;
  }
  solar->MainOrbitAddPlanet(star);
  star->ReConfigRotationAxis();
  star->ConfigPlanetSelfRotation();
  star->FinishConfigure();
  solar->MainOrbitFinishedAddPlanet();
  // Light, owner and motion, as a system built from a record gets them.
  solar->FinishConfig();

  slots->currentSolar = solar;
  if (!SolarSlots::SaveSolarSystem(solar, -1)) {
    // The store must not keep the address of a system whose node is about to be destroyed.
    slots->currentSolar = nullptr;
    solar->node()->Destroy();
    ShowPlaceholder();
    fail("the slot could not be written");
    return;
  }
  // The store's record was null on entry and has to be loaded before the main menu opens:
  // MainSceneMenu::Show tests it to choose between "Enter Solar System" and "Create Solar System",
  // and the check for an occupied slot above relies on it at the next call.
  slots->LoadCurrentSolarParameter();
  FrameSolar();
  LoadMainMenu();
}
