#pragma once
#include "../platform/PreferencesFixture.h"
#include "economy/CoinManager.h"

// The preferences fixture; a restart also drops the points singleton.
class EconomyFixture : public PreferencesFixture {
 protected:
  void Restart() override {
    world.reset();
    ASSERT_EQ(CoinManager::shareIfExists(), nullptr);
    PreferencesFixture::Restart();
  }
};
