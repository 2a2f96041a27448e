/*
 * Gives platform tests a world whose outside effects land in plain vectors: addresses in opened,
 * device settings in calls. The constructor puts fakes into process-wide holders before the test
 * body runs, and the destructor takes them out so that nothing carries over to the next test. The
 * hooks read the fixture's fields when they are called, so a test can change touch or the consent
 * answers at any point before the call that matters.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/StateManager.h"
#include "engine/World.h"
#include "engine/os/TestOs.h"
#include "engine/ui/Localization.h"
#include "platform/AdPrivacy.h"
#include "platform/DeviceCallManager.h"
#include "platform/DeviceSettings.h"
#include "platform/PlatformSettings.h"
#include "platform/UrlOpener.h"

// Consent answers of the test's choosing, and a count of the calls.
class FakeAdPrivacy : public AdPrivacy::Backend {
 public:
  bool initialized = true;
  bool eu = false;
  int consentRequests = 0;
  int privacyChanges = 0;
  void StartRequestAdNetworkConsent() override { ++consentRequests; }
  void ChangePrivacy() override { ++privacyChanges; }
  bool IsInitialized() override { return initialized; }
  bool IsEU() override { return eu; }
};

// A temporary data folder, a world, a fake consent backend, a recording URL opener, device
// settings hooks that only record, and an unwired window; all put back afterwards.
class PlatformFixture : public ::testing::Test {
 protected:
  PlatformFixture() : world(std::make_unique<engine::World>()), settings_(PlatformSettings::Get()) {
    auto backend = std::make_unique<FakeAdPrivacy>();
    // The raw pointer is taken before ownership moves to AdPrivacy; it stays usable until the
    // destructor sets the backend to null.
    privacy = backend.get();
    AdPrivacy::SetBackend(std::move(backend));
    UrlOpener::SetOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    DeviceSettings::Hooks h;
    h.supportsTouch = [this] { return touch; };
    h.enableMultiTouch = [this] { calls.push_back("multitouch"); };
    h.setVSync = [this](bool on) { calls.push_back(on ? "vsync on" : "vsync off"); };
    h.setTargetFrameRate = [this](int fps) { calls.push_back("fps " + std::to_string(fps)); };
    h.setScreenNeverSleeps = [this](bool n) { calls.push_back(n ? "never sleep" : "system sleep"); };
    // SetHooks hands back the hooks it replaces, which the destructor needs to restore them.
    previousHooks_ = DeviceSettings::SetHooks(std::move(h));
    DeviceCallManager::SetWindowEnvironment({});
  }
  ~PlatformFixture() override {
    // The world goes first, so components are torn down while the hooks and the backend are still
    // in place. Only then are the lambdas that capture this fixture removed.
    world.reset();
    DeviceCallManager::SetDeviceFactory({});
    DeviceCallManager::SetWindowEnvironment({});
    DeviceSettings::SetHooks(std::move(previousHooks_));
    UrlOpener::SetOpener({});
    AdPrivacy::SetBackend(nullptr);
    PlatformSettings::Set(settings_);
    engine::ui::Localization::Instance().SetCurrentLanguage("English");
  }

  // Declared before world, so it is built earlier and destroyed later than the world that runs on
  // it.
  engine::TestOs os;
  std::unique_ptr<engine::World> world;
  FakeAdPrivacy* privacy = nullptr;
  std::vector<std::string> opened;
  std::vector<std::string> calls;
  bool touch = false;

 private:
  PlatformSettings settings_;
  DeviceSettings::Hooks previousHooks_;
};
