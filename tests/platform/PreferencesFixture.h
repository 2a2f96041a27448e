#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/World.h"
#include "engine/os/TestOs.h"
#include "engine/ui/Localization.h"
#include "platform/StateManager.h"

// A temporary data folder with fake clock and device, and a world that can be "restarted":
// the world (and with it the singletons) is made again and the preferences are read back from
// the file, as after closing and reopening the game.
class PreferencesFixture : public ::testing::Test {
 protected:
  PreferencesFixture() : world(std::make_unique<engine::World>()) {}
  ~PreferencesFixture() override {
    world.reset();
    engine::ui::SetLanguageForRun(std::nullopt);
    engine::ui::Localization::Instance().Clear();
    engine::ui::Localization::Instance().SetCurrentLanguage("English");
  }

  virtual void Restart() {
    world.reset();
    ASSERT_EQ(StateManager::shareIfExists(), nullptr);
    os.RestartPreferences();
    world = std::make_unique<engine::World>();
  }

  engine::Preferences& prefs() { return os.preferences(); }

  engine::TestOs os;
  std::unique_ptr<engine::World> world;
};
