/*
 * Exercises the game's bridge to a native ad and store plug-in from both ends. RecordingDevice
 * stands at the plug-in end and writes down what the bridge asks for; RewardMenu stands at the
 * game end and writes down the reward messages sent to the node in adReward. Between them sits one
 * DeviceCallManager, made by share() in the fixture's current world, so a test that wants the
 * recording device installs its factory before the first share(). The recorded strings are
 * compared as whole lists, so order and repeats count too.
 */
#include "PlatformFixture.h"
#include "engine/os/Log.h"
#include "platform/DeviceDummy.h"
#include "platform/PrivacyPolicy.h"

namespace {

// A device that records the calls the bridge makes and answers like the plug-in would.
class RecordingDevice : public DeviceInterface {
 public:
  // The log is borrowed from the test class. It is a member of the derived fixture, so it is
  // already gone when the base destructor drops the world; this class must therefore record
  // nothing while it is being destroyed.
  explicit RecordingDevice(std::vector<std::string>* log) : log_(log) {}
  void PrintLog(const std::string& d) override { log_->push_back("PrintLog " + d); }
  void InitParamater(const std::string& d) override { log_->push_back("InitParamater " + d); }
  void SendGameObjectName(const std::string& d) override { log_->push_back("SendGameObjectName " + d); }
  void InitSetup() override { log_->push_back("InitSetup"); }
  void LoadRewardAd(int n) override { log_->push_back("LoadRewardAd " + std::to_string(n)); }
  // Answers true every time, so a false result seen through the manager can only come from the
  // manager's own conditions.
  bool isRewardAdAvailable(int n) override {
    log_->push_back("isRewardAdAvailable " + std::to_string(n));
    return true;
  }
  void PlayRewardAd(int n) override { log_->push_back("PlayRewardAd " + std::to_string(n)); }
  void OpenStoreReview() override { log_->push_back("OpenStoreReview"); }
  void OpenOtherGameLink(const std::string& l) override { log_->push_back("OpenOtherGameLink " + l); }
  void OpenAllOtherGameLinks() override { log_->push_back("OpenAllOtherGameLinks"); }
  // Not recorded, so asking for the name cannot disturb the exact list comparisons.
  std::string GetPackageName() override { return "test.package"; }

 private:
  std::vector<std::string>* log_;
};

// The free-GP menu's side of the reward flow.
class RewardMenu : public engine::Component {
 public:
  // Handlers are found by their string, so these names must match what the bridge sends. They have
  // to be registered as soon as the component is added, because one test shows a video without
  // stepping the world first.
  void Awake() override {
    OnMessage("GetReward", &RewardMenu::GetReward);
    OnMessage("CanNotGetReward", &RewardMenu::CanNotGetReward);
    OnMessage("NoReward", &RewardMenu::NoReward);
  }
  void GetReward() { got.push_back("GetReward"); }
  void CanNotGetReward() { got.push_back("CanNotGetReward"); }
  void NoReward() { got.push_back("NoReward"); }
  std::vector<std::string> got;
};

class DeviceCallManagerTest : public PlatformFixture {
 protected:
  // Creates the menu and points the bridge at it. The node owns the returned component, so the
  // pointer is good only until the node is destroyed.
  RewardMenu* MakeMenu(DeviceCallManager* m) {
    engine::Node* n = world->CreateNode("FreeGPMenu");
    auto* menu = n->AddComponent<RewardMenu>();
    m->adReward = n;
    return menu;
  }
  std::vector<std::string> deviceCalls;
  // Affects devices made after this call. The lambda captures the test object, which is why the
  // fixture's destructor puts an empty factory back.
  void UseRecordingDevice() {
    DeviceCallManager::SetDeviceFactory([this] { return std::make_unique<RecordingDevice>(&deviceCalls); });
  }
};

TEST_F(DeviceCallManagerTest, CreationMakesTheNodeTheSettingsAndTheDevice) {
  touch = true;
  UseRecordingDevice();
  DeviceCallManager* m = DeviceCallManager::share();
  // A second request must return the same instance; a second creation would double the entries in
  // the lists below.
  EXPECT_EQ(DeviceCallManager::Setup(), m);
  EXPECT_EQ(m->node()->name(), "DeviceCall Manager");
  EXPECT_TRUE(m->node()->persistent());
  EXPECT_EQ(calls, (std::vector<std::string>{"multitouch", "vsync off", "fps 60", "never sleep"}));
  EXPECT_EQ(deviceCalls, (std::vector<std::string>{"SendGameObjectName DeviceCall Manager", "InitSetup"}));
  EXPECT_EQ(m->status, StateManager::share());
  // Consent is asked for in the first frame, not during creation, and the frame after that must
  // not ask again.
  EXPECT_EQ(privacy->consentRequests, 0);
  world->Step(0.016f);  // the node starts
  EXPECT_EQ(privacy->consentRequests, 1);
  world->Step(0.016f);
  EXPECT_EQ(privacy->consentRequests, 1);
}

TEST_F(DeviceCallManagerTest, NoTouchNoMultiTouch) {
  touch = false;
  DeviceCallManager::share();
  EXPECT_EQ(calls, (std::vector<std::string>{"vsync off", "fps 60", "never sleep"}));
}

TEST_F(DeviceCallManagerTest, ScreenSleepFollowsPauseAndQuit) {
  DeviceCallManager::share();
  // Creation already recorded its own "never sleep", so the list is emptied to leave just the
  // reactions to pause, resume and quit.
  calls.clear();
  world->Pause(true);
  world->Pause(false);
  world->Quit();
  EXPECT_EQ(calls, (std::vector<std::string>{"system sleep", "never sleep", "system sleep"}));
}

TEST_F(DeviceCallManagerTest, DummyVideoRewardsAnActiveMenuAtOnce) {
  // Opens the second of two gates: an empty store has reward videos off, while the fake consent
  // backend starts out initialized.
  StateManager::share()->SetHasRewardAd(true);
  DeviceCallManager* m = DeviceCallManager::share();
  // No factory was installed, so the manager falls back to the dummy. It grants the reward inside
  // ShowRewardAd, with no Step in between.
  ASSERT_NE(dynamic_cast<DeviceDummy*>(m->device()), nullptr);
  RewardMenu* menu = MakeMenu(m);
  m->ShowRewardAd();
  EXPECT_EQ(menu->got, std::vector<std::string>{"GetReward"});
  EXPECT_FALSE(m->isRewardAdAvaialble()) << "the dummy never has a video ready";
}

TEST_F(DeviceCallManagerTest, RewardVideosNeedConsentAndThePreference) {
  struct Case {
    bool consent, preference, allowed;
  };
  for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}, Case{false, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.consent << c.preference);
    deviceCalls.clear();
    UseRecordingDevice();
    // Replacing the world discards the previous manager, so the next share() builds a new one with
    // a new device. The preference is set after this, through the StateManager of the new world.
    world = std::make_unique<engine::World>();
    privacy->initialized = c.consent;
    StateManager::share()->SetHasRewardAd(c.preference);
    DeviceCallManager* m = DeviceCallManager::share();
    // Drops the two entries that creation makes, SendGameObjectName and InitSetup.
    deviceCalls.clear();
    m->LoadAdReward();
    const bool available = m->isRewardAdAvaialble();
    m->ShowRewardAd();
    EXPECT_EQ(available, c.allowed);
    if (c.allowed) {
      EXPECT_EQ(deviceCalls, (std::vector<std::string>{"LoadRewardAd 0", "isRewardAdAvailable 0", "PlayRewardAd 0"}));
    } else {
      // The device would have said yes, so an empty list shows that the manager refuses before it
      // asks the device anything.
      EXPECT_TRUE(deviceCalls.empty());
    }
  }
}

TEST_F(DeviceCallManagerTest, PluginMessagesReachTheMenuOnTheMainThread) {
  struct Case {
    const char* message;
    const char* reaction;
  };
  const Case cases[] = {{"CompletedViewAd", "GetReward"},
                        {"FailToCompletedViewAd", "CanNotGetReward"},
                        {"NoRewardAdCanPlay", "NoReward"}};
  DeviceCallManager* m = DeviceCallManager::share();
  RewardMenu* menu = MakeMenu(m);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    menu->got.clear();
    // Static, so the plug-in needs no instance. The message waits until the next Step, which is
    // why the menu is still empty on the next line.
    DeviceCallManager::PostFromPlugin(c.message);
    EXPECT_TRUE(menu->got.empty()) << "delivered with the frame, not on the plug-in's thread";
    world->Step(0.016f);
    EXPECT_EQ(menu->got, std::vector<std::string>{c.reaction});
  }
  DeviceCallManager::PostFromPlugin("SomethingElse");  // unknown answers are ignored
  // Nothing is checked after this step; getting through it is the test.
  world->Step(0.016f);
}

TEST_F(DeviceCallManagerTest, OutcomesForAHiddenOrMissingMenuAreDropped) {
  DeviceCallManager* m = DeviceCallManager::share();
  m->CompletedViewAd();  // no menu asked
  RewardMenu* menu = MakeMenu(m);
  menu->node()->SetActive(false);
  m->CompletedViewAd();
  m->NoRewardAdCanPlay();
  EXPECT_TRUE(menu->got.empty());
  // Outcomes that arrived while the menu was hidden are lost, not queued: after reactivation only
  // the new one shows up.
  menu->node()->SetActive(true);
  m->FailToCompletedViewAd();
  EXPECT_EQ(menu->got, std::vector<std::string>{"CanNotGetReward"});
  menu->node()->Destroy();
  world->Step(0.016f);
  m->CompletedViewAd();  // the menu's screen is gone
  // The test never resets adReward itself, yet it must read as empty once the node is gone, so
  // that a late outcome is not sent to a destroyed menu.
  EXPECT_FALSE(m->adReward);
}

TEST_F(DeviceCallManagerTest, LinksGoThroughTheOpener) {
  PlatformSettings s;
  // Ends in "id=", because the package name is appended to it unchanged.
  s.storeWebPage = "https://store.example/details?id=";
  s.developerPageWeb = "https://store.example/dev?id=7";
  s.privacyPolicy = "https://example.org/privacy";
  PlatformSettings::Set(s);
  DeviceCallManager* m = DeviceCallManager::share();
  m->OpenOtherGameLink("com.tivmora.other");
  m->OpenAllOtherGameLinks();
  m->OpenStoreReview();  // the dummy has no store review
  EXPECT_TRUE(PrivacyPolicy::Open());
  // Three entries for four requests: OpenStoreReview on the dummy adds none.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/details?id=com.tivmora.other",
                                              "https://store.example/dev?id=7", "https://example.org/privacy"}));
  EXPECT_EQ(m->device()->GetPackageName(), "com.tivmora.korvale");
}

TEST_F(DeviceCallManagerTest, MissingAddressesOpenNothing) {
  PlatformSettings::Set(PlatformSettings{});
  engine::LogCapture log;
  EXPECT_FALSE(PrivacyPolicy::Open());
  DeviceCallManager::share()->OpenOtherGameLink("com.tivmora.other");
  // The fixture's opener records and accepts whatever it is given, so an empty list means the
  // requests stopped before reaching it.
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(log.lines().empty());
}

TEST_F(DeviceCallManagerTest, PrintLogReachesTheLog) {
  DeviceCallManager* m = DeviceCallManager::share();
  engine::LogCapture log;
  m->PrintLog("hello from the bridge");
  EXPECT_TRUE(log.Contains("hello from the bridge"));
}

}  // namespace
