#pragma once
// The photo screen as the player gets it (its real layout), headless: a temporary data folder,
// a UI system without a window, and a frame source that stands in for the graphics' read-back.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Texture.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "engine/os/TestOs.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiSystem.h"
#include "model/SolarManager.h"
#include "photo/PhotoLayout.h"
#include "photo/TakePhotoCam.h"
#include "photo/TakePhotoControl.h"
#include "photo/TakePhotoGallery.h"
#include "photo/TakePhotoMenu.h"
#include "menu/MessageLabel.h"

class PhotoScreenTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  PhotoScreenTest() {
    engine::Time::Reset();
    SolarManager::ResetRun();
    engine::ui::Localization::Instance().EnsureLoaded();
    engine::ui::Localization::Instance().SetCurrentLanguage("English");
    world = std::make_unique<engine::World>();
    physics = std::make_unique<engine::physics::PhysicsWorld>(*world);
    ui.SetFontPaths({});
    ui.SetScreenSize({540, 960});
    ui.Attach(*world, nullptr);
    engine::input::SetCurrentInput(&input);
  }
  ~PhotoScreenTest() override {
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
  // The fixture's system (twin stars, three orbits) as the current slot.
  void PutCurrentSlot() {
    ASSERT_TRUE(os.dataFolder().Write(SolarManager::Filename(SolarManager::currentIndex()) + ".bytes",
                                      ReadFixture("solar-system.bytes")));
  }
  // A small real photo file under its index.
  void PutPhoto(int index, engine::Color c = {0.2f, 0.4f, 0.8f, 1}) {
    engine::gfx::Image img(16, 16, c);
    const auto jpeg = img.EncodeJpeg();
    ASSERT_TRUE(os.dataFolder().Write(TakePhotoControl::GetFilename(index),
                                      std::string(reinterpret_cast<const char*>(jpeg.data()), jpeg.size())));
  }
  bool PhotoExists(int index) { return os.dataFolder().Exists(TakePhotoControl::GetFilename(index)); }

  // Builds the screen, puts in the frame source, and runs the first frame.
  void Open() {
    PhotoLayout::BuildTakePhoto(*world);
    menu()->readFrame = [this](engine::gfx::Image& out) {
      if (frame.empty()) return false;
      out = frame;
      return true;
    };
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      input.BeginFrame();
      input.EndFrame();
      world->Step(kDt);
    }
  }
  // Presses and releases at the widget's centre, one UI frame each.
  void Tap(engine::ui::Widget* w) {
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->node()->activeInHierarchy()) << w->node()->name() << " is not showing";
    Frames(1);
    const glm::vec2 c = w->Rect(ui).center() * ui.pixelsPerUnit();
    for (bool down : {false, true, false}) {
      ui.BeginFrame(kDt, engine::ui::PointerFrame{c, down, false});
      ui.DrawPass(*world);
    }
  }
  engine::ui::Button* ButtonNamed(engine::Node* under, const std::string& name) {
    engine::Node* n = under ? under->FindDeep(name) : nullptr;
    return n ? n->GetComponent<engine::ui::Button>() : nullptr;
  }

  TakePhotoControl* control() const { return world->FindFirst<TakePhotoControl>(true); }
  TakePhotoMenu* menu() const { return world->FindFirst<TakePhotoMenu>(true); }
  TakePhotoGallery* album() const { return world->FindFirst<TakePhotoGallery>(true); }
  TakePhotoCam* cam() const { return world->FindFirst<TakePhotoCam>(true); }

  engine::TestOs os{7};
  engine::input::Input input;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::physics::PhysicsWorld> physics;
  engine::ui::UiSystem ui;
  // What the "screen" shows when a photo is taken.
  engine::gfx::Image frame;
};
