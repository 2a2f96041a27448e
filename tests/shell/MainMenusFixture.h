#pragma once
// The hub with its secondary menus, as the player gets it: the real layout, headless, with a
// platform bridge whose videos a test can offer and answer, a consent service a test can set,
// and an address opener that only records.
#include <memory>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "economy/CoinManager.h"
#include "platform/StateManager.h"
#include "engine/ui/Label.h"
#include "platform/AdPrivacy.h"
#include "platform/UrlOpener.h"
#include "shell/MainCoinMenu.h"
#include "shell/MainFreeCoinMenu.h"
#include "shell/MainLanguageMenu.h"
#include "shell/MainLoadingMenu.h"
#include "shell/MainMenusLayout.h"
#include "shell/MainOptionMenu.h"
#include "shell/MainQuitMenu.h"

// A plug-in stand-in: videos are there when `available`; a played video is answered by the
// messages in `answers`, posted as the plug-in would (delivered before the next update).
class VideoDevice : public CountingDevice {
 public:
  struct State {
    bool available = false;
    int plays = 0;
    int otherGameLinks = 0;
    std::vector<std::string> answers;
  };
  VideoDevice(std::shared_ptr<Counts> c, std::shared_ptr<State> s) : CountingDevice(std::move(c)), state(std::move(s)) {}
  bool isRewardAdAvailable(int) override { return state->available; }
  void PlayRewardAd(int) override {
    ++state->plays;
    for (const auto& a : state->answers) DeviceCallManager::PostFromPlugin(a);
  }
  void OpenAllOtherGameLinks() override { ++state->otherGameLinks; }
  std::shared_ptr<State> state;
};

class ConsentStub : public AdPrivacy::Backend {
 public:
  struct State {
    bool initialized = true;
    bool eu = false;
    int changes = 0;
  };
  explicit ConsentStub(std::shared_ptr<State> s) : state(std::move(s)) {}
  void StartRequestAdNetworkConsent() override {}
  void ChangePrivacy() override { ++state->changes; }
  bool IsInitialized() override { return state->initialized; }
  bool IsEU() override { return state->eu; }
  std::shared_ptr<State> state;
};

class MenusTest : public HubTest {
 protected:
  MenusTest() {
    auto counts = device;
    auto state = video;
    DeviceCallManager::SetDeviceFactory([counts, state] { return std::make_unique<VideoDevice>(counts, state); });
    previousConsent_ = AdPrivacy::SetBackend(std::make_unique<ConsentStub>(consent));
    auto urls = opened;
    previousOpener_ = UrlOpener::SetOpener([urls](const std::string& url) {
      urls->push_back(url);
      return true;
    });
  }
  ~MenusTest() override {
    UrlOpener::SetOpener(std::move(previousOpener_));
    AdPrivacy::SetBackend(std::move(previousConsent_));
  }

  // The hub as the game builds it with these menus on its overlay (the builder the game
  // registers, called as the hub's layout calls its builders), and its first frame.
  void OpenMenus() {
    ShellLayout::BuildMainScene(*world);
    engine::Node* overlay = world->Find("Overlay");
    ASSERT_NE(overlay, nullptr);
    MainMenusLayout::Build(overlay, *hub());
    Frames(1);
  }

  // Points before the hub opens, as a previous run left them.
  void StorePoints(int ap, int gp, int level = 0) {
    CoinManager* m = CoinManager::share();
    m->AP = ap;
    m->GP = gp;
    m->apLevel = level;
    m->apPerHour = level + 6;
    m->ConfigGetMaxAP();
  }
  CoinManager* coins() const { return CoinManager::share(); }
  StateManager* state() const { return StateManager::share(); }

  template <class T>
  T* Menu() const {
    return world->FindFirst<T>(true);
  }
  void TapButton(engine::Component* c) {
    ASSERT_NE(c, nullptr);
    Tap(ButtonOf(c));
  }
  static std::string Text(const engine::Handle<engine::ui::Label>& l) { return l ? l->text() : "<no label>"; }
  static std::string Text(const engine::Handle<ButtonSimple>& b) { return b && b->label ? b->label->text() : "<no label>"; }

  std::shared_ptr<VideoDevice::State> video = std::make_shared<VideoDevice::State>();
  std::shared_ptr<ConsentStub::State> consent = std::make_shared<ConsentStub::State>();
  std::shared_ptr<std::vector<std::string>> opened = std::make_shared<std::vector<std::string>>();

 private:
  std::unique_ptr<AdPrivacy::Backend> previousConsent_;
  UrlOpener::Opener previousOpener_;
};
