/*
 * Runs the solar editor as a screen: it builds the current slot's system, decides which menu is
 * open and saves on the way out. Start builds the system, fits the camera and opens the solar
 * menu. From there the Load functions configure a menu while it is hidden and then show it, and
 * the BackFrom functions hide it and bring the solar menu back. Menus reach these functions by
 * message name, by direct call or through the shared pointer, and the back key is resolved here
 * for the whole screen.
 */
#include "editor/SolarEditorMenuControl.h"

#include <algorithm>
#include <memory>

#include "camera/CamManager.h"
#include "editor/SelectPlanetMenu.h"
#include "editor/SolarSystemMenu.h"
#include "engine/World.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "engine/os/Log.h"
#include "engine/ui/Localization.h"
#include "model/SolarManager.h"
#include "simulation/CircleOrbit.h"
#include "simulation/SolarSlots.h"
#include "simulation/SolarSystem.h"

namespace {
// Menus are configured while still hidden, and an inactive node hears no message: the menu's
// handler is called directly.
void Configure(CCMenu* menu, std::string_view name, const engine::MessageArg& arg) {
  menu->ReceiveMessage(engine::InternMessage(name), arg);
}
}  // namespace

void SolarEditorMenuControl::Awake() {
  share = this;
  OnMessage("ConfigCamSize", &SolarEditorMenuControl::ConfigCamSize);
  OnMessage("LoadSolarSystemMenu", &SolarEditorMenuControl::LoadSolarSystemMenu);
  OnMessage("ShowSolarMenu", &SolarEditorMenuControl::ShowSolarMenu);
  OnMessage("HomeViewT", &SolarEditorMenuControl::HomeViewT);
  OnMessage("HomeViewH", &SolarEditorMenuControl::HomeViewH);
  // The lambda drops the bool result, which only direct callers can use.
  OnMessage("LoadMainOrbit", [this](const engine::MessageArg&) { LoadMainOrbit(); });
  OnMessage("LoadSubOrbitMenu", &SolarEditorMenuControl::LoadSubOrbitMenu);
  OnMessage("BackFromSubOrbitMenu", &SolarEditorMenuControl::BackFromSubOrbitMenu);
  OnMessage("LoadSolarAsteroidBeltMenu", &SolarEditorMenuControl::LoadSolarAsteroidBeltMenu);
  OnMessage("BackFromSolarAsteroidBeltMenu", &SolarEditorMenuControl::BackFromSolarAsteroidBeltMenu);
  OnMessage("BackToMainScene", &SolarEditorMenuControl::BackToMainScene);
}

void SolarEditorMenuControl::OnDestroy() {
  // Clears the pointer only if it is still this frame's: a newer frame may have taken it in its
  // own Awake before this one is destroyed.
  if (share == this) share = nullptr;
}

void SolarEditorMenuControl::Start() {
  SolarManager* slots = SolarManager::share;
  if (!slots) {
    engine::LogError("SolarEditor: no slot store");
    return;
  }
  SolarSystem* built = SolarSlots::LoadSolarSystem(slots->currentSolarParameter);
  // Stored even when the build failed: with a null current system, BackToMainScene treats a failed
  // save as nothing to lose and lets the player go at once.
  slots->currentSolar = built;
  if (!built) {
    engine::LogError("SolarEditor: the current system cannot be built");
    return;
  }
  built->SolarCollisionEnable(true);
  solar(built);
  LoadSolarSystemMenu();
}

void SolarEditorMenuControl::Update() {
  const engine::input::Input* in = engine::input::CurrentInput();
  if (!in || !in->WasBackPressed()) return;
  BackKey();
}

void SolarEditorMenuControl::BackKey() {
  // Tests activeInHierarchy, so a menu below a switched-off parent does not count as open; a null
  // handle counts as closed.
  auto showing = [](engine::Component* c) { return c && c->node()->activeInHierarchy(); };
  // The topmost of what is open closes and its parent shows again; only the solar menu's own
  // buttons leave the screen.
  if (SelectPlanetMenu* picker = SelectPlanetMenu::share; showing(picker)) {
    // An open confirmation is a level of its own: the first press cancels it, the next one leaves
    // the picker.
    if (engine::Node* confirm = picker->subMenu.get(); confirm && confirm->activeSelf()) picker->CancelSelect();
    else picker->BackToParentMenu();
    return;
  }
  // The order is the stacking order, the body editor before the menus it is opened from. Only the
  // first one showing gets the message, and the key press is used up even if that menu ignores it.
  for (CCMenu* m : {planetEditMenu.get(), solarAsteroidBeltEdit.get(), subOrbitMenu.get(), mainOrbitMenu.get()}) {
    if (!showing(m)) continue;
    Configure(m, "BackToParentMenu", {});
    return;
  }
  SolarSystemMenu* menu = solarSystemMenu.get();
  if (!showing(menu)) return;
  if (menu->BackFromPanel()) return;
  engine::Node* group = menu->buttons.get();
  // No panel was closed, yet the main buttons are off, so something else has their place; the key
  // does nothing instead of leaving the screen.
  if (group && !group->activeSelf()) return;
  BackToMainScene();
}

void SolarEditorMenuControl::solar(SolarSystem* value) {
  solar_ = value;
  ConfigCamSize();
}

void SolarEditorMenuControl::ConfigCamSize() {
  SolarSystem* s = solar_.get();
  CamManager* cam = CamManager::share;
  if (!s || !cam) return;
  // The radius is held at 2 or more and gets a margin of 1: a system of radius 0.5 gives 3, one of
  // 7.5 gives 8.5.
  cam->DirectConfigCamSize(std::max(s->Radius(), 2.0f) + 1.0f);
  cam->ConfigSolarCamView(s);
}

// Hands the menu its system before showing it. ShowSolarMenu skips that step and serves for
// returning to a menu that already has one.
void SolarEditorMenuControl::LoadSolarSystemMenu() {
  SolarSystemMenu* menu = solarSystemMenu.get();
  if (!menu) return;
  menu->ConfigTargetSolar(solar_.get());
  menu->Show();
}

void SolarEditorMenuControl::ShowSolarMenu() {
  if (SolarSystemMenu* menu = solarSystemMenu.get()) menu->Show();
}

void SolarEditorMenuControl::HomeViewT() {
  if (CamManager* cam = CamManager::share) cam->SelectView({90, 0, 0}, -1);
}

void SolarEditorMenuControl::HomeViewH() {
  if (CamManager* cam = CamManager::share) cam->SelectView({0, 0, 0}, -1);
}

// Both messages must arrive before Show(). The solar menu is not hidden here, unlike in
// LoadSubOrbitMenu; the result tells the caller whether the ring menu has taken over.
bool SolarEditorMenuControl::LoadMainOrbit() {
  CCMenu* menu = mainOrbitMenu.get();
  SolarSystem* s = solar_.get();
  if (!menu || !s || !s->mainOrbit) {
    engine::LogWarning("SolarEditor: no central-ring menu on this screen");
    return false;
  }
  Configure(menu, "ConfigSolar", s->node());
  Configure(menu, "ConfigUseOrbit", s->mainOrbit->node());
  menu->Show();
  return true;
}

// There is no result to report, so on failure it shows the solar menu itself, and the player is
// not left without a menu.
void SolarEditorMenuControl::LoadSubOrbitMenu(engine::Node* orbit) {
  CCMenu* menu = subOrbitMenu.get();
  if (!menu || !orbit) {
    engine::LogWarning("SolarEditor: no orbit menu on this screen");
    ShowSolarMenu();
    return;
  }
  Configure(menu, "LoadOrbit", orbit);
  menu->Show();
  if (SolarSystemMenu* solarMenu = solarSystemMenu.get()) solarMenu->Hidden();
}

void SolarEditorMenuControl::BackFromSubOrbitMenu() {
  if (CCMenu* menu = subOrbitMenu.get()) menu->Hidden();
  ShowSolarMenu();
}

void SolarEditorMenuControl::LoadSolarAsteroidBeltMenu(int index) {
  CCMenu* menu = solarAsteroidBeltEdit.get();
  if (!menu) {
    engine::LogWarning("SolarEditor: no belt menu on this screen");
    ShowSolarMenu();
    return;
  }
  Configure(menu, "Config", index);
  menu->Show();
  if (SolarSystemMenu* solarMenu = solarSystemMenu.get()) solarMenu->Hidden();
}

void SolarEditorMenuControl::BackFromSolarAsteroidBeltMenu() {
  if (CCMenu* menu = solarAsteroidBeltEdit.get()) menu->Hidden();
  ShowSolarMenu();
}

bool SolarEditorMenuControl::LoadPlanetEditMenu(const PlanetEditTarget& target) {
  CCMenu* menu = planetEditMenu.get();
  if (!menu || !target.circleOrbit.get()) {
    engine::LogWarning("SolarEditor: no body editor on this screen");
    return false;
  }
  // The target is copied into a shared object, so the caller may pass a local that ends with its
  // own function, as SolarMainOrbitMenu does.
  Configure(menu, "ConfigPlanetEdit", engine::ObjectArg(std::make_shared<PlanetEditTarget>(target)));
  menu->Show();
  return true;
}

void SolarEditorMenuControl::BackToMainScene() {
  // A second press while the screen is changing must not save or load again; leaving_ is not reset
  // once set.
  if (leaving_) return;
  if (!SolarSlots::ManualSaveSolar() && SolarManager::share && SolarManager::share->currentSolar) {
    // Leaving now would lose the changes (a body taken from the gallery would be gone): the
    // first failure keeps the player here with a notice; a second try leaves whatever happens.
    engine::LogError("SolarEditor: the system could not be saved to its slot");
    if (!saveFailed_) {
      saveFailed_ = true;
      if (SolarSystemMenu* menu = solarSystemMenu.get())
        if (MessageLabel* m = menu->message.get()) m->ShowMessage(engine::ui::GetString("Something Error!"), 1.0f);
      return;
    }
  }
  leaving_ = true;
  if (engine::World* w = world()) w->LoadScreen("MainScene");
}
