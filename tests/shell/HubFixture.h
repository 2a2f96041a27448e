#pragma once
// The hub screen as the player gets it (its real layout), headless: a temporary data folder,
// a UI system without a window, a platform bridge that only counts, and helpers to put save
// files in place and to tap widgets.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camera/CamManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "engine/os/TestOs.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiSystem.h"
#include "gallery/GalleryManager.h"
#include "model/Records.h"
#include "model/SolarManager.h"
#include "platform/DeviceCallManager.h"
#include "platform/DeviceInterface.h"
#include "platform/DeviceSettings.h"
#include "shell/MainSceneControl.h"
#include "shell/MainSceneMenu.h"
#include "shell/MainSelectPlanetMenu.h"
#include "shell/ShellLayout.h"

class CountingDevice : public DeviceInterface {
 public:
  struct Counts {
    int loadRewardAd = 0;
    int storeReview = 0;
  };
  explicit CountingDevice(std::shared_ptr<Counts> c) : counts(std::move(c)) {}
  void PrintLog(const std::string&) override {}
  void InitParamater(const std::string&) override {}
  void SendGameObjectName(const std::string&) override {}
  void InitSetup() override {}
  void LoadRewardAd(int) override { ++counts->loadRewardAd; }
  bool isRewardAdAvailable(int) override { return false; }
  void PlayRewardAd(int) override {}
  void OpenStoreReview() override { ++counts->storeReview; }
  void OpenOtherGameLink(const std::string&) override {}
  void OpenAllOtherGameLinks() override {}
  std::string GetPackageName() override { return "test"; }
  std::shared_ptr<Counts> counts;
};

// A menu that only records whether it shows.
class StubMenu : public CCMenu {};

class HubTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  HubTest() {
    engine::Time::Reset();
    SolarManager::ResetRun();
    auto counts = device;
    DeviceCallManager::SetDeviceFactory([counts] { return std::make_unique<CountingDevice>(counts); });
    DeviceCallManager::SetWindowEnvironment({});
    DeviceSettings::Hooks quiet;
    quiet.supportsTouch = [] { return false; };
    quiet.enableMultiTouch = [] {};
    quiet.setVSync = [](bool) {};
    quiet.setTargetFrameRate = [](int) {};
    quiet.setScreenNeverSleeps = [](bool) {};
    previousHooks_ = DeviceSettings::SetHooks(std::move(quiet));
    engine::ui::Localization::Instance().EnsureLoaded();
    engine::ui::Localization::Instance().SetCurrentLanguage("English");
    world = std::make_unique<engine::World>();
    physics = std::make_unique<engine::physics::PhysicsWorld>(*world);
    ui.SetFontPaths({});
    ui.SetScreenSize({720, 1280});
    ui.Attach(*world, nullptr);
    engine::input::SetCurrentInput(&input);
  }
  ~HubTest() override {
    engine::input::SetCurrentInput(nullptr);
    ui.Detach();
    physics.reset();
    world.reset();
    DeviceCallManager::SetDeviceFactory({});
    DeviceSettings::SetHooks(std::move(previousHooks_));
    SolarManager::ResetRun();
    engine::ui::Localization::Instance().SetCurrentLanguage("English");
    engine::Time::Reset();
  }

  static std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(KORVALE_TEST_DATA_DIR) + "/nrbf/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // A saved system in slot `index` (the fixture's twin stars with three orbits).
  void PutSlot(int index, const std::string& fixture = "solar-system.bytes") {
    ASSERT_TRUE(os.dataFolder().Write(SolarManager::Filename(index) + ".bytes", ReadFixture(fixture)));
  }
  void SetCurrentSlot(int index) {
    os.preferences().SetInt("CurrentSolarIndex", index);
    os.preferences().Flush();
  }
  static std::shared_ptr<GameDefine::SunDetail> Star(float radius, int color = 3) {
    auto s = std::make_shared<GameDefine::SunDetail>();
    s->type = GameDefine::PlanetType::sun;
    s->radius = radius;
    s->color = color;
    return s;
  }
  static std::shared_ptr<GameDefine::RockPlanetDetail> Rock(float radius) {
    auto r = std::make_shared<GameDefine::RockPlanetDetail>();
    r->type = GameDefine::PlanetType::rock;
    r->radius = radius;
    return r;
  }
  void PutGallery(std::vector<std::shared_ptr<GameDefine::PlanetDetail>> planets) {
    auto g = std::make_shared<GameDefine::PlanetGallery>();
    g->planets = std::move(planets);
    ASSERT_TRUE(GalleryManager::SaveChange(g));
  }
  // A directory where the file should be: writing it fails, reading it fails.
  void Block(const std::string& file) {
    std::filesystem::remove(std::filesystem::path(os.dir()) / file);
    std::filesystem::create_directory(std::filesystem::path(os.dir()) / file);
  }

  // Builds the hub and runs its first frame.
  void OpenHub() {
    ShellLayout::BuildMainScene(*world);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      input.BeginFrame();
      input.EndFrame();
      world->Step(kDt);
    }
  }
  // One frame in which the back key goes down.
  void PressBack() {
    input.BeginFrame();
    input.PressKey(SDLK_ESCAPE);
    input.EndFrame();
    world->Step(kDt);
    input.BeginFrame();
    input.ReleaseKey(SDLK_ESCAPE);
    input.EndFrame();
    world->Step(kDt);
  }
  // Presses and releases at the widget's centre, one UI frame each.
  void Tap(engine::ui::Widget* w) {
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->node()->activeInHierarchy()) << w->node()->name() << " is not showing";
    // One frame first, as a player's finger comes later: what just appeared starts, and a panel
    // that just appeared is pinned to its screen edge by the UI pass.
    Frames(1);
    const glm::vec2 c = w->Rect(ui).center() * ui.pixelsPerUnit();
    for (bool down : {false, true, false}) {
      ui.BeginFrame(kDt, engine::ui::PointerFrame{c, down, false});
      ui.DrawPass(*world);
    }
  }
  engine::ui::Button* ButtonOf(engine::Component* c) {
    for (engine::Node* n = c->node(); n; n = n->parent())
      if (auto* b = n->GetComponent<engine::ui::Button>()) return b;
    return c->node()->GetComponentInChildren<engine::ui::Button>(true);
  }
  engine::ui::Button* ButtonNamed(engine::Node* under, const std::string& name) {
    engine::Node* n = under->FindDeep(name);
    return n ? n->GetComponent<engine::ui::Button>() : nullptr;
  }

  MainSceneControl* hub() const { return world->FindFirst<MainSceneControl>(true); }
  MainSceneMenu* mainMenu() const { return world->FindFirst<MainSceneMenu>(true); }
  MainSelectPlanetMenu* picker() const { return world->FindFirst<MainSelectPlanetMenu>(true); }
  SolarManager* slots() const { return SolarManager::share; }
  CamManager* cam() const { return CamManager::share; }

  engine::TestOs os{99};
  std::shared_ptr<CountingDevice::Counts> device = std::make_shared<CountingDevice::Counts>();
  engine::input::Input input;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::physics::PhysicsWorld> physics;
  engine::ui::UiSystem ui;

 private:
  DeviceSettings::Hooks previousHooks_;
};
