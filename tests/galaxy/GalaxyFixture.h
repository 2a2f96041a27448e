#pragma once
// The galaxy screen as the player gets it (its real layout), headless: a temporary data folder,
// a seeded random source, a UI system without a window and an injected input.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "engine/os/TestOs.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiSystem.h"
#include "galaxy/GalaxyCam.h"
#include "galaxy/GalaxyControl.h"
#include "galaxy/GalaxyHud.h"
#include "galaxy/GalaxyLayout.h"
#include "galaxy/GalaxyRandomSolar.h"
#include "model/Planet.h"
#include "model/SolarManager.h"
#include "simulation/Creator.h"
#include "simulation/PlanetSystem.h"
#include "simulation/SolarSystem.h"

// A menu that records what the controller asks of it.
struct RecordingHud : GalaxyHud {
  int configUI = 0, refunds = 0;
  std::vector<PlanetSystem*> hpAdded, hpRemoved;
  SolarSystem* radarMine = nullptr;
  std::vector<SolarSystem*> radarAdded, radarRemoved;
  std::vector<std::string> mainMessages, messages;
  int homeShown = 0, homeHidden = 0;

  void ConfigUI() override { ++configUI; }
  void AddPlanetHP(PlanetSystem* p) override { hpAdded.push_back(p); }
  void RemovePlanetHP(PlanetSystem* p) override { hpRemoved.push_back(p); }
  void RefundMySolarButton() override { ++refunds; }
  void RadarSetMySolar(SolarSystem* s) override { radarMine = s; }
  void RadarAddEnemy(SolarSystem* s) override { radarAdded.push_back(s); }
  void RadarRemoveEnemy(SolarSystem* s) override { radarRemoved.push_back(s); }
  void ShowMainMessage(const std::string& t, float) override { mainMessages.push_back(t); }
  void ShowMessage(const std::string& t, float) override { messages.push_back(t); }
  void ShowHomeZoomButton(bool v) override { ++(v ? homeShown : homeHidden); }
};

class GalaxyScreenTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  GalaxyScreenTest() : os(7) {
    engine::Time::Reset();
    SolarManager::ResetRun();
    engine::ui::Localization::Instance().EnsureLoaded();
    engine::ui::Localization::Instance().SetCurrentLanguage("English");
    world = std::make_unique<engine::World>();
    world->MakeCurrent();
    physics = std::make_unique<engine::physics::PhysicsWorld>(*world);
    ui.SetFontPaths({});
    ui.SetScreenSize({540, 960});
    ui.Attach(*world, nullptr);
    input.SetScreenSize({540, 960});
    engine::input::SetCurrentInput(&input);
  }
  ~GalaxyScreenTest() override {
    GalaxyLayout::SetMenuBuilder(nullptr);
    engine::input::SetCurrentInput(nullptr);
    ui.Detach();
    physics.reset();
    world.reset();
    SolarManager::ResetRun();
    engine::Time::Reset();
  }

  static std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(KORVALE_TEST_DATA_DIR) + "/nrbf/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The fixture system (twin stars of level 3 and 0, a gas planet of mass 20200, a rock planet)
  // in a slot.
  void PutSlot(int index, const std::string& file = "solar-system.bytes") {
    ASSERT_TRUE(os.dataFolder().Write(SolarManager::Filename(index) + ".bytes", ReadFixture(file)));
  }

  // Builds the screen with the recording menu and runs the first frame.
  void Open(bool withSlot = true) {
    if (withSlot) PutSlot(SolarManager::currentIndex());
    GalaxyLayout::SetMenuBuilder([this](engine::Node*, GalaxyControl&) -> GalaxyHud* { return &hud; });
    GalaxyLayout::BuildGalaxy(*world);
    Frames(1);
    ASSERT_NE(control(), nullptr);
  }
  // Builds the screen with its real menu and runs the first frame.
  void OpenWithMenu() {
    PutSlot(SolarManager::currentIndex());
    GalaxyLayout::BuildGalaxy(*world);
    Frames(1);
    ASSERT_NE(control(), nullptr);
  }
  // A key that goes down for one frame and comes up on the next.
  void Key(SDL_Keycode key) {
    input.BeginFrame();
    input.PressKey(key);
    input.EndFrame();
    Frames(1);
    input.BeginFrame();
    input.ReleaseKey(key);
    input.EndFrame();
    Frames(1);
  }
  void Frames(int n) { world->RunFrames(n, kDt); }
  void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

  GalaxyControl* control() const { return world->FindFirst<GalaxyControl>(); }
  GalaxyCam* cam() const { return world->FindFirst<GalaxyCam>(); }
  SolarSystem* mine() const { return control()->mySolar(); }
  glm::vec3 MinePosition() const { return mine()->node()->Position(); }

  // A system of one star of that radius and mass, built as the generator builds its systems.
  static SolarSystem* OneStar(float radius, std::uint64_t mass) {
    SolarSystem* s = Creator::share->CreateEmptySolarSystem();
    PlanetSystem* star = Creator::share->CreateSun(GalaxyRandomSolar::GetSunDetail(radius, mass));
    s->MainOrbitAddPlanet(star);
    star->FinishConfigure();
    s->MainOrbitFinishedAddPlanet();
    s->FinishConfig();
    s->SolarCollisionEnable(true);
    return s;
  }
  static bool Contains(const std::vector<SolarSystem*>& v, const SolarSystem* s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }

  engine::TestOs os;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::physics::PhysicsWorld> physics;
  engine::ui::UiSystem ui;
  engine::input::Input input;
  RecordingHud hud;
};
