/*
 * Sends the player either to another screen, loaded through the world, or to another hub menu,
 * asked for by message. Much of it hangs on one test, whether the slot store holds a current
 * record: Show reads it for the caption and the extra button, and the handlers for the solar
 * system and the galaxy read it again before they act.
 */
#include "shell/MainSceneMenu.h"

#include "engine/World.h"
#include "gallery/GalleryManager.h"
#include "model/SolarManager.h"
#include "platform/DeviceCallManager.h"
#include "shell/MainSelectPlanetMenu.h"

bool MainSceneMenu::HasCurrentSolar() {
  return SolarManager::share && SolarManager::share->currentSolarParameter != nullptr;
}

void MainSceneMenu::Show() {
  const bool solar = HasCurrentSolar();
  if (buttons.size() > kEnterButton)
    if (ButtonSimple* b = buttons[kEnterButton].get())
      if (auto* l = b->label.get()) l->SetText(GetString(solar ? "Enter Solar System" : "Create Solar System"));
  // The size test lets a layout with fewer buttons work: button 8 needs a list of at least 9.
  if (buttons.size() > kSolarOnlyButton)
    if (ButtonSimple* b = buttons[kSolarOnlyButton].get()) b->node()->SetActive(solar);
  CCMenu::Show();
}

void MainSceneMenu::Hidden() { CCMenu::Hidden(); }

void MainSceneMenu::LoadScreen(const char* name) {
  if (engine::World* w = world()) w->LoadScreen(name);
}

void MainSceneMenu::OnClickEnterSolar() {
  if (HasCurrentSolar()) {
    LoadScreen("SolarEditor");
    return;
  }
  auto gallery = GalleryManager::LoadGallery();
  if (gallery && gallery->HasStar()) {
    // The picker must get the gallery before the message opens it, since its Show builds the page
    // from the stars that ConfigGallery collects.
    if (MainSelectPlanetMenu* picker = selectPlanet.get()) picker->ConfigGallery(gallery);
    CallFunction("LoadSelectPlanetMenu");
  } else if (MessageLabel* m = message.get()) {
    m->ShowMessage(GetString("Create a Star Planet first"), 1.0f);
  }
}

void MainSceneMenu::OnClickLoadSolar() { CallFunction("LoadLoadingMenu"); }
void MainSceneMenu::OnClickCreatePlanet() { LoadScreen("PlanetGrowing"); }
void MainSceneMenu::OnClickLoadPlanetGallery() { LoadScreen("PlanetGallery"); }

void MainSceneMenu::OnClickLoadGalaxy() {
  if (HasCurrentSolar()) {
    LoadScreen("myGalaxy");
  } else if (MessageLabel* m = message.get()) {
    m->ShowMessage(GetString("Create Solar system first"), 1.0f);
  }
}

void MainSceneMenu::OnClickLoadCoin() { CallFunction("LoadCoinMenu"); }
void MainSceneMenu::OnClickOption() { CallFunction("LoadOptionMenu"); }
void MainSceneMenu::OnClickReviewApp() { DeviceCallManager::share()->OpenStoreReview(); }
void MainSceneMenu::OnClickCaptureButton() { LoadScreen("TakePhoto"); }
