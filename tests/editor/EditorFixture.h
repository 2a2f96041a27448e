#pragma once
// The screen "SolarEditor" as the player gets it (its real layout), headless, on the hub's test
// set-up: a temporary data folder, a UI system without a window and helpers to tap widgets.
#include <memory>
#include <string>
#include <vector>

#include "../shell/HubFixture.h"
#include "economy/CoinManager.h"
#include "editor/SelectPlanetMenu.h"
#include "editor/SolarAddAsteroidMenu.h"
#include "editor/SolarAddOrbitMenu.h"
#include "editor/SolarEditorLayout.h"
#include "editor/SolarEditorMenuControl.h"
#include "editor/SolarSelectAsteroidBeltMenu.h"
#include "editor/SolarSelectOrbitMenu.h"
#include "editor/SolarSystemMenu.h"
#include "simulation/AsteroidBelt.h"
#include "simulation/CircleOrbit.h"
#include "simulation/OrbitControl.h"
#include "simulation/PlanetSystem.h"
#include "simulation/SolarSystem.h"

// A stand-in for the editor's later menus: records what it was given and whether it shows.
class RecordingMenu : public CCMenu {
 public:
  std::vector<std::string> got;
  engine::Node* orbit = nullptr;
  int index = -1;
  void Awake() override {
    OnMessage("ConfigSolar", [this](const engine::MessageArg&) { got.push_back("ConfigSolar"); });
    OnMessage("ConfigUseOrbit", [this](const engine::MessageArg&) { got.push_back("ConfigUseOrbit"); });
    OnMessage("LoadOrbit", [this](const engine::MessageArg& a) {
      got.push_back("LoadOrbit");
      engine::detail::ArgAs(a, orbit);
    });
    OnMessage("Config", [this](const engine::MessageArg& a) {
      got.push_back("Config");
      engine::detail::ArgAs(a, index);
    });
  }
};

class EditorTest : public HubTest {
 protected:
  EditorTest() {
    if (!engine::World::HasScreen("MainScene"))
      engine::World::RegisterScreen("MainScene", [](engine::World& w) { w.CreateNode("Hub stand-in"); });
    SetCurrentSlot(1);
  }

  // A slot holding only a central ring with these bodies.
  void PutCentre(std::vector<std::shared_ptr<GameDefine::PlanetDetail>> bodies, int index = 1) {
    auto p = std::make_shared<GameDefine::SolarParameter>();
    p->mainOrbit->planets = std::move(bodies);
    ASSERT_TRUE(SolarManager::SaveSolarParameter(p, index));
  }
  void OpenEditor() {
    // Loaded by name, as the hub does: a second call is a new visit of the screen.
    SolarEditorLayout::RegisterScreen();
    world->LoadScreenNow(SolarEditorLayout::kScreen);
    Frames(2);
  }
  void SetAP(int ap) { CoinManager::share()->AP = ap; }
  void SetGP(int gp) { CoinManager::share()->GP = gp; }

  SolarEditorMenuControl* frame() const { return SolarEditorMenuControl::share; }
  SolarSystemMenu* menu() const { return world->FindFirst<SolarSystemMenu>(true); }
  SelectPlanetMenu* planetPicker() const { return SelectPlanetMenu::share; }
  SolarSystem* solar() const { return frame() ? frame()->solar() : nullptr; }
  bool Showing(engine::Node* n) const { return n && n->activeInHierarchy(); }
  bool Showing(engine::Component* c) const { return c && c->node()->activeInHierarchy(); }
  std::string Read(ValueLabel* v) const { return v->numberLabel->text(); }
  int GalleryCount() const { return GalleryManager::LoadNumberOfPlanetInGallery(); }

  void TapMenuButton(ButtonSimple* b) { Tap(ButtonOf(b)); }
  void OpenAddOrbit() { TapMenuButton(menu()->addOrbitButton.get()); }
  void PayOrbit() { Tap(ButtonOf(menu()->addOrbitMenu->addButton.get())); }
  void PickSlot(int slot) { Tap(ButtonOf(planetPicker()->buttons[slot].get())); }
  void ConfirmPick() { Tap(ButtonNamed(planetPicker()->subMenu.get(), "Yes")); }
  // A builder of later menus for this test only.
  void AddBuilder(SolarEditorLayout::MenuBuilder b) { builders_.push_back(SolarEditorLayout::AddMenuBuilder(std::move(b))); }
  ~EditorTest() override {
    for (int id : builders_) SolarEditorLayout::RemoveMenuBuilder(id);
  }

 private:
  std::vector<int> builders_;
};
