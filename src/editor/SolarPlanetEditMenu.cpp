/*
 * Runs the editing of one body from opening to closing. Config picks the body and the camera, Show
 * saves the body's layer, the camera's view and the viewport band before changing them, and Hidden
 * puts them back, so each Show needs a Config before it and a Hidden after it. Pages and panels
 * talk to the editor by messages, and it swaps them with the main page. The main page and the spin
 * page read the `planet` handle when shown, so code that replaces the body must set that handle
 * before it shows them.
 */
#include "editor/SolarPlanetEditMenu.h"

#include <algorithm>
#include <memory>

#include "camera/CamManager.h"
#include "economy/CoinManager.h"
#include "editor/PlanetEditTarget.h"
#include "editor/SolarPlanetAsteroidMenu.h"
#include "editor/SolarPlanetDetailEdit.h"
#include "editor/SolarPlanetMainMenu.h"
#include "editor/SolarPlanetRingMenu.h"
#include "editor/SolarPlanetSatelliteMenu.h"
#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/os/Log.h"
#include "menu/MenuAreaViewport.h"
#include "model/LayerTools.h"
#include "model/SolarManager.h"
#include "platform/StateManager.h"
#include "simulation/CircleOrbit.h"
#include "simulation/Creator.h"
#include "simulation/OrbitControl.h"
#include "simulation/PlanetBuilder.h"
#include "simulation/PlanetLevel.h"
#include "simulation/PlanetSystem.h"
#include "simulation/SolarSystem.h"

using GameDefine::PlanetType;

void SolarPlanetEditMenu::Awake() {
  share = this;
  // The earned-mass caption follows the player's language, also on a run that starts here.
  StateManager::Setup();
  OnMessage("ConfigPlanetEdit", [this](const engine::MessageArg& arg) {
    std::shared_ptr<PlanetEditTarget> target;
    if (engine::detail::ArgAs(arg, target) && target)
      ConfigPlanetEdit(*target);
    else
      engine::LogWarning("SolarPlanetEditMenu: \"ConfigPlanetEdit\" without a target");
  });
  // What the frame sends on the back key.
  OnMessage("BackToParentMenu", &SolarPlanetEditMenu::OnBackKey);
  OnMessage("LoadEditMenu", &SolarPlanetEditMenu::LoadEditMenu);
  OnMessage("BackFromEditMenu", &SolarPlanetEditMenu::BackFromEditMenu);
  OnMessage("LoadAsteroidMenu", &SolarPlanetEditMenu::LoadAsteroidMenu);
  OnMessage("BackFromAsteroidMenu", &SolarPlanetEditMenu::BackFromAsteroidMenu);
  OnMessage("LoadRingMenu", &SolarPlanetEditMenu::LoadRingMenu);
  OnMessage("BackFromRingMenu", &SolarPlanetEditMenu::BackFromRingMenu);
  OnMessage("LoadSatelliteMenu", &SolarPlanetEditMenu::LoadSatelliteMenu);
  OnMessage("BackFromSatelliteMenu", &SolarPlanetEditMenu::BackFromSatelliteMenu);
  OnMessage("LoadNeutronStarMenu", &SolarPlanetEditMenu::LoadNeutronStarMenu);
  OnMessage("ConfirmTransfromToNeutronStar", &SolarPlanetEditMenu::ConfirmTransfromToNeutronStar);
  OnMessage("CancelTransformToNeutronStar", &SolarPlanetEditMenu::CancelTransformToNeutronStar);
  OnMessage("LoadBlackHoleMenu", &SolarPlanetEditMenu::LoadBlackHoleMenu);
  OnMessage("ConfirmTransfromToBlackHole", &SolarPlanetEditMenu::ConfirmTransfromToBlackHole);
  OnMessage("CancelTransfromToBlackHole", &SolarPlanetEditMenu::CancelTransfromToBlackHole);
  OnMessage("LoadDestroyMenu", &SolarPlanetEditMenu::LoadDestroyMenu);
  OnMessage("ConfirmDestroyPlanet", &SolarPlanetEditMenu::ConfirmDestroyPlanet);
  OnMessage("CancelDestroyPlanet", &SolarPlanetEditMenu::CancelDestroyPlanet);
}

void SolarPlanetEditMenu::OnDestroy() {
  // Another editor may have registered itself since; its pointer must stay.
  if (share == this) share = nullptr;
}

void SolarPlanetEditMenu::ConfigMenuCallback(engine::Node* target, std::string back) {
  targetControl = target;
  backFunc = std::move(back);
}

bool SolarPlanetEditMenu::Config(int index, CircleOrbit* ring, OrbitControl* ellipse) {
  // `ring` is checked before its count is read. On failure the old body is dropped too, so that
  // Show takes its way back to the opener instead of editing the body of the last call.
  if (!ring || index < 0 || index >= ring->NumberOfPlanet()) {
    engine::LogWarning("SolarPlanetEditMenu: no body " + std::to_string(index) + " in the ring");
    planet.reset();
    return false;
  }
  orbit = ellipse;
  circleOrbit = ring;
  planet = ring->planets[index];
  // Hidden clears `cam`, so it has to be fetched again for each opening.
  cam = CamManager::share;
  solar = SolarManager::share ? SolarManager::share->currentSolar : nullptr;
  return true;
}

void SolarPlanetEditMenu::ConfigPlanetEdit(const PlanetEditTarget& target) {
  Config(target.index, target.circleOrbit.get(), target.orbit.get());
  // Set even when Config fails, because Show needs the opener to hand control back to it.
  ConfigMenuCallback(target.backTarget.get(), target.backFunc);
}

void SolarPlanetEditMenu::HideAllPages() {
  for (CCMenu* page : std::initializer_list<CCMenu*>{editMenu.get(), asteroidMenu.get(), ringMenu.get(), satelliteMenu.get()})
    if (page) page->Hidden();
  for (engine::Node* panel : {neutronStarMenu.get(), blackHoleMenu.get(), destroyMenu.get()})
    if (panel) panel->SetActive(false);
}

void SolarPlanetEditMenu::Show() {
  PlanetSystem* p = planet.get();
  if (!p) {
    // The opener has made way already: it gets its back message, so the player is not left
    // without a menu.
    engine::LogWarning("SolarPlanetEditMenu: no body to edit");
    if (engine::Node* target = targetControl.get()) {
      target->SetActive(true);
      engine::Send(target, backFunc);
    }
    return;
  }
  // Read before the change below; afterwards the node would report the edit layer and Hidden could
  // not restore the old one.
  oldviewLayer = engine::Layers::LayerToName(p->node()->layer());
  LayerTools::ChangeToLayer(viewLayer, p->node());
  if (cam) {
    currentCamViewLayer = cam->currentViewLayer();
    cam->ChangeToLayer(viewLayer);
  }
  // Hidden restores the band under the same pageUnits test, so pageUnits must not change while the
  // editor is open.
  if (MenuAreaViewport* v = Viewport(); v && pageUnits > 0) {
    oldBottomUnits_ = v->bottomUnits;
    v->bottomUnits = pageUnits;
  }
  ConfigCamViewSize();
  if (cam) cam->DirectChangeView({0, 0, 0});
  HideAllPages();
  CCMenu::Show();
  if (SolarPlanetMainMenu* m = mainMenu.get()) m->Show();
}

// Moves the camera's centre to the body again and again, as the body may be moving on its orbit.
// Hidden clears `cam` and `planet`, which ends this.
void SolarPlanetEditMenu::LateUpdate() {
  PlanetSystem* p = planet.get();
  if (cam && cam->camCenter && p) cam->camCenter->SetPosition(p->node()->Position());
}

void SolarPlanetEditMenu::OnBackKey() {
  // The panels are plain nodes, so their cancel handlers are called directly. The pages are left
  // through their own BackToParentMenu, which lets them end their state before their back message
  // arrives here.
  if (OnTop(neutronStarMenu)) return CancelTransformToNeutronStar();
  if (OnTop(blackHoleMenu)) return CancelTransfromToBlackHole();
  if (OnTop(destroyMenu)) return CancelDestroyPlanet();
  if (editMenu && OnTop(editMenu->node())) return editMenu->BackToParentMenu();
  if (asteroidMenu && OnTop(asteroidMenu->node())) return asteroidMenu->BackToParentMenu();
  if (ringMenu && OnTop(ringMenu->node())) return ringMenu->BackToParentMenu();
  if (satelliteMenu && OnTop(satelliteMenu->node())) return satelliteMenu->BackToParentMenu();
  BackToParentMenu();
}

MenuAreaViewport* SolarPlanetEditMenu::Viewport() const {
  return cam && cam->cam ? cam->cam->node()->GetComponent<MenuAreaViewport>() : nullptr;
}

// Looks at the node's own switch, not at its parents; an empty handle counts as closed.
bool SolarPlanetEditMenu::OnTop(const engine::Handle<engine::Node>& n) const {
  engine::Node* x = n.get();
  return x && x->activeSelf();
}

void SolarPlanetEditMenu::ConfigCamViewSize() {
  PlanetSystem* p = planet.get();
  if (!cam || !p) return;
  const PlanetType type = p->type();
  const bool wide = type == PlanetType::neutron || type == PlanetType::blackhole;
  // An allocated radius of 4 gives a view size of 5, or 10 for a neutron star or black hole.
  cam->DirectConfigCamSize(p->PlanetAllocatedRadius + (wide ? 6.0f : 1.0f));
}

// A body with an OrbitControl reports to that control; without one the change goes to the solar
// system's main orbit.
void SolarPlanetEditMenu::PlanetSizeChange() {
  if (OrbitControl* o = orbit.get())
    o->SubOrbitChangeRadius();
  else if (SolarSystem* s = solar.get())
    s->MainOrbitChangeRadius();
}

// Without a target nothing happens and the editor stays open. ConfirmDestroyPlanet therefore
// closes by itself in that case.
void SolarPlanetEditMenu::BackToParentMenu() {
  engine::Node* target = targetControl.get();
  if (!target) return;
  PlanetSizeChange();
  target->SetActive(true);
  engine::Send(target, backFunc);
  Hidden();
}

void SolarPlanetEditMenu::Hidden() {
  HideAllPages();
  if (SolarPlanetMainMenu* m = mainMenu.get()) m->Hidden();
  if (MenuAreaViewport* v = Viewport(); v && pageUnits > 0) v->bottomUnits = oldBottomUnits_;
  if (cam) {
    cam->DirectChangeView({90, 0, 0});
    if (cam->cam) cam->cam->cullingMask = currentCamViewLayer;
    if (cam->camCenter) cam->camCenter->SetPosition({0, 0, 0});
  }
  // Needs `planet` still set, so the handle is cleared only afterwards. After TransformTo it is
  // the new body that moves to the old one's layer.
  if (PlanetSystem* p = planet.get(); p && !oldviewLayer.empty()) LayerTools::ChangeToLayer(oldviewLayer, p->node());
  planet.reset();
  cam = nullptr;
  CCMenu::Hidden();
}

// Without the page the main page stays up, so the player keeps a menu.
void SolarPlanetEditMenu::SwapFromMain(CCMenu* page) {
  if (!page) return;
  if (SolarPlanetMainMenu* m = mainMenu.get()) m->Hidden();
  page->Show();
}

// The main page's Show reads the body again, so changes made on the page appear at once.
void SolarPlanetEditMenu::BackToMain(CCMenu* page) {
  if (page) page->Hidden();
  if (SolarPlanetMainMenu* m = mainMenu.get()) m->Show();
}

void SolarPlanetEditMenu::LoadEditMenu() { SwapFromMain(editMenu.get()); }
void SolarPlanetEditMenu::BackFromEditMenu() { BackToMain(editMenu.get()); }
void SolarPlanetEditMenu::LoadAsteroidMenu() { SwapFromMain(asteroidMenu.get()); }
void SolarPlanetEditMenu::BackFromAsteroidMenu() { BackToMain(asteroidMenu.get()); }
void SolarPlanetEditMenu::LoadRingMenu() { SwapFromMain(ringMenu.get()); }
void SolarPlanetEditMenu::BackFromRingMenu() { BackToMain(ringMenu.get()); }
void SolarPlanetEditMenu::LoadSatelliteMenu() { SwapFromMain(satelliteMenu.get()); }
void SolarPlanetEditMenu::BackFromSatelliteMenu() { BackToMain(satelliteMenu.get()); }

void SolarPlanetEditMenu::OpenPanel(const engine::Handle<engine::Node>& panel) {
  if (SolarPlanetMainMenu* m = mainMenu.get()) m->Hidden();
  if (engine::Node* n = panel.get()) n->SetActive(true);
}

void SolarPlanetEditMenu::ClosePanel(const engine::Handle<engine::Node>& panel) {
  if (engine::Node* n = panel.get()) n->SetActive(false);
  if (SolarPlanetMainMenu* m = mainMenu.get()) m->Show();
}

void SolarPlanetEditMenu::LoadNeutronStarMenu() { OpenPanel(neutronStarMenu); }
void SolarPlanetEditMenu::CancelTransformToNeutronStar() { ClosePanel(neutronStarMenu); }
void SolarPlanetEditMenu::LoadBlackHoleMenu() { OpenPanel(blackHoleMenu); }
void SolarPlanetEditMenu::CancelTransfromToBlackHole() { ClosePanel(blackHoleMenu); }
void SolarPlanetEditMenu::LoadDestroyMenu() { OpenPanel(destroyMenu); }
void SolarPlanetEditMenu::CancelDestroyPlanet() { ClosePanel(destroyMenu); }

void SolarPlanetEditMenu::ConfirmTransfromToNeutronStar() { TransformTo(false, neutronStarMenu); }
void SolarPlanetEditMenu::ConfirmTransfromToBlackHole() { TransformTo(true, blackHoleMenu); }

void SolarPlanetEditMenu::TransformTo(bool blackHole, const engine::Handle<engine::Node>& panel) {
  CoinManager* coins = CoinManager::shareIfExists();
  if (coins && coins->GP < 0) {
    if (MessageLabel* m = message.get()) m->ShowMessage(GetString("Not Enough GP"), 1.0f);
    return;
  }
  PlanetSystem* old = planet.get();
  CircleOrbit* ring = circleOrbit.get();
  Creator* creator = Creator::share;
  if (!old || !ring || !creator) return;
  // Kept now, because the old body may not outlive ReplacePlanet.
  const std::uint64_t oldMass = old->detail()->mass;
  const auto at = std::find(ring->planets.begin(), ring->planets.end(), old);
  if (at == ring->planets.end()) return;
  const std::size_t place = static_cast<std::size_t>(at - ring->planets.begin());

  const PlanetType kind = blackHole ? PlanetType::blackhole : PlanetType::neutron;
  PlanetSystem* made =
      blackHole ? creator->CreateBlackHole(PlanetBuilder::CreateBlackHoleDetail(PlanetLevel::GetRadius(kind, 0)))
                : creator->CreateNeutronPlanet(PlanetBuilder::CreateNeutronDetail(PlanetLevel::GetRadius(kind, 0)));
  if (!made) {
    engine::LogError("SolarPlanetEditMenu: the new body could not be made");
    return;
  }
  made->detail()->mass = PlanetLevel::GetMass(kind, 0, true);
  // When the swap is refused the new node has no place in the ring, so it is destroyed here and
  // `planet` still names the old body.
  if (!ring->ReplacePlanet(old, made)) {
    made->node()->Destroy();
    return;
  }
  // The new body takes the old one's place in the ring and in the saved list.
  if (ring->planets.size() > place + 1) {
    // The new body is expected at the back after ReplacePlanet. Replacing B in A B C D leaves A C
    // D N with place 1; the rotation moves N there and gives A N C D. For the last place nothing
    // has to move.
    std::rotate(ring->planets.begin() + static_cast<std::ptrdiff_t>(place), ring->planets.end() - 1, ring->planets.end());
    if (ring->detail) {
      auto& list = ring->detail->planets;
      if (list.size() > place + 1 && list.back() == made->detail())
        std::rotate(list.begin() + static_cast<std::ptrdiff_t>(place), list.end() - 1, list.end());
    }
    ring->RepositionPlanet();
  }
  // From here on LateUpdate, ConfigCamViewSize and the main page work on the new body.
  planet = made;
  if (SolarSystem* s = solar.get()) {
    made->ConfigMySolar(s);
    engine::Broadcast(made->node(), "ConfigSunPosition", s->node());
  }
  PlanetSizeChange();
  // Mass lost in the change becomes earned mass: 5000 turned into 1200 leaves 3800. The test also
  // keeps the unsigned subtraction from wrapping.
  if (made->detail()->mass < oldMass) made->detail()->earningMass = oldMass - made->detail()->mass;
  // The camera is set to the edit layer; a new body left on another layer would not be drawn.
  LayerTools::ChangeToLayer(viewLayer, made->node());
  ConfigCamViewSize();
  // Comes last, as it shows the main page, which then loads the finished new body.
  ClosePanel(panel);
}

void SolarPlanetEditMenu::ConfirmDestroyPlanet() {
  PlanetSystem* p = planet.get();
  CircleOrbit* ring = circleOrbit.get();
  if (p && ring) ring->RemovePlanet(p, true);
  // The body is gone: nothing to move back to its layer.
  planet.reset();
  if (engine::Node* n = destroyMenu.get()) n->SetActive(false);
  // BackToParentMenu updates the orbits and hides the editor itself; the lines after this block do
  // the same when there is no opener.
  if (targetControl) {
    BackToParentMenu();
    return;
  }
  PlanetSizeChange();
  Hidden();
}
