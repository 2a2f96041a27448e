#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "economy/CoinManager.h"
#include "economy/StateManager.h"
#include "engine/World.h"
#include "engine/os/TestOs.h"
#include "engine/ui/Localization.h"

// A temporary data folder with fake clock and device, and a world that can be "restarted":
// the world (and with it the singletons) is made again and the preferences are read back from
// the file, as after closing and reopening the game.
class EconomyFixture : public ::testing::Test {
 protected:
  EconomyFixture() : world(std::make_unique<engine::World>()) {}
  ~EconomyFixture() override {
    world.reset();
    engine::ui::SetLanguageForRun(std::nullopt);
    engine::ui::Localization::Instance().Clear();
    engine::ui::Localization::Instance().SetCurrentLanguage("English");
  }

  void Restart() {
    world.reset();
    ASSERT_EQ(CoinManager::shareIfExists(), nullptr);
    ASSERT_EQ(StateManager::shareIfExists(), nullptr);
    os.RestartPreferences();
    world = std::make_unique<engine::World>();
  }

  engine::Preferences& prefs() { return os.preferences(); }

  engine::TestOs os;
  std::unique_ptr<engine::World> world;
};
