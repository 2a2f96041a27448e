#pragma once
// The solar editor with its real body editor, opened on a body as the central-ring and orbit
// menus open it, with a stand-in opener that records the back message.
#include <memory>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "editor/PlanetEditTarget.h"
#include "editor/SolarAsteroidBeltEdit.h"
#include "editor/SolarPlanetAsteroidMenu.h"
#include "editor/SolarPlanetDetailEdit.h"
#include "editor/SolarPlanetEditMenu.h"
#include "editor/SolarPlanetMainMenu.h"
#include "editor/SolarPlanetRingMenu.h"
#include "editor/SolarPlanetSatelliteMenu.h"
#include "engine/ui/Slider.h"
#include "model/GasPlanetDetail.h"

// Stands for the menu that opened the body editor.
class Opener : public CCMenu {
 public:
  std::vector<std::string> got;
  void Awake() override {
    // As the central-ring and orbit menus do, it brings its own menu back: here the solar menu.
    OnMessage("BackFromPlanetEdit", [this](const engine::MessageArg&) {
      got.push_back("BackFromPlanetEdit");
      if (SolarEditorMenuControl::share) SolarEditorMenuControl::share->ShowSolarMenu();
    });
  }
};

class PlanetEditTest : public EditorTest {
 protected:
  static std::shared_ptr<GameDefine::PlanetDetail> Leveled(std::shared_ptr<GameDefine::PlanetDetail> d, int level,
                                                           std::uint64_t mass = 100) {
    d->level = level;
    d->mass = mass;
    return d;
  }
  static std::shared_ptr<GameDefine::GasPlanetDetail> Gas(float radius) {
    auto g = std::make_shared<GameDefine::GasPlanetDetail>();
    g->type = GameDefine::PlanetType::gas;
    g->radius = radius;
    return g;
  }

  // The editor on a slot whose central ring holds `bodies`, its body editor open on body `index`.
  void OpenBody(std::vector<std::shared_ptr<GameDefine::PlanetDetail>> bodies, int index = 0) {
    PutCentre(std::move(bodies));
    OpenEditor();
    OpenAgain(index);
  }
  void OpenAgain(int index = 0) {
    if (!opener) {
      engine::Node* n = world->CreateNode("Opener");
      opener = n->AddComponent<Opener>();
    }
    menu()->Hidden();
    PlanetEditTarget t;
    t.index = index;
    t.circleOrbit = solar()->mainOrbit;
    t.backTarget = opener->node();
    ASSERT_TRUE(frame()->LoadPlanetEditMenu(t));
    Frames(1);
  }

  SolarPlanetEditMenu* edit() const { return SolarPlanetEditMenu::share; }
  SolarPlanetMainMenu* page() const { return edit()->mainMenu.get(); }
  PlanetSystem* body() const { return edit()->planet.get(); }
  GameDefine::PlanetDetail& record() const { return *body()->detail(); }
  std::string Message() const { return edit()->message->LabelMessage->text(); }
  // Moves a bar's slider to `value` as a finger would.
  static void Slide(ControlBar* bar, int value) {
    ASSERT_NE(bar, nullptr);
    bar->slider->SetValue(static_cast<float>(value - bar->minValue) / static_cast<float>(bar->maxValue - bar->minValue));
  }
  // Taps a toolkit button that sits on a component's node or above it.
  void Press(engine::Component* c) { Tap(ButtonOf(c)); }
  // Leaves the editor (which saves) and reads the slot back.
  std::shared_ptr<GameDefine::SolarParameter> SaveAndRead() {
    frame()->BackToMainScene();
    Frames(2);
    return SolarManager::LoadSolarParameter(1);
  }

  engine::Handle<Opener> opener;
};
