/*
 * Joins the game to the platform device through one persistent component, which share creates
 * together with its device on first use. Plug-in answers wait in a locked queue until Update sends
 * them to the node, where the handlers registered in Awake turn them into outcomes for the node in
 * adReward. Requests for rewarded videos go through only while consent is settled and the state
 * manager allows them. A separate sequence, begun in Start, watches the window's shape and
 * corrects it.
 */
#include "platform/DeviceCallManager.h"

#include <mutex>
#include <vector>

#include "platform/StateManager.h"
#include "engine/World.h"
#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "platform/AdPrivacy.h"
#include "platform/DeviceSettings.h"

namespace {
DeviceCallManager::DeviceFactory& Factory() {
  static DeviceCallManager::DeviceFactory f;
  return f;
}

WindowShape::Environment& Window() {
  static WindowShape::Environment e;
  return e;
}

// Guards PluginQueue, which is filled from the plug-in's thread and emptied on the main one.
std::mutex g_pluginMutex;
std::vector<std::string>& PluginQueue() {
  static std::vector<std::string> q;
  return q;
}
}  // namespace

void DeviceCallManager::SetDeviceFactory(DeviceFactory factory) { Factory() = std::move(factory); }
void DeviceCallManager::SetWindowEnvironment(WindowShape::Environment environment) { Window() = std::move(environment); }

void DeviceCallManager::PostFromPlugin(const std::string& message) {
  std::lock_guard<std::mutex> lock(g_pluginMutex);
  PluginQueue().push_back(message);
}

DeviceCallManager* DeviceCallManager::share() {
  if (!share_) {
    engine::Node* node = engine::World::Current().CreateNode(kNodeName);
    node->SetPersistent(true);
    // Assigned before the rest of the setup, so a nested call of share from there finds this
    // instance and does not make another.
    share_ = node->AddComponent<DeviceCallManager>();
    DeviceSettings::ApplyAtStart();
    share_->device_ = Factory() ? Factory()() : MakePlatformDevice();
    // The plug-in addresses its answers to this name, so it is sent before InitSetup.
    share_->device_->SendGameObjectName(kNodeName);
    share_->device_->InitSetup();
    share_->status = StateManager::share();
  }
  return share_;
}

void DeviceCallManager::Awake() {
  // These names must match the message texts that are posted, as delivery goes by name.
  OnMessage("CompletedViewAd", &DeviceCallManager::CompletedViewAd);
  OnMessage("FailToCompletedViewAd", &DeviceCallManager::FailToCompletedViewAd);
  OnMessage("NoRewardAdCanPlay", &DeviceCallManager::NoRewardAdCanPlay);
}

void DeviceCallManager::Start() {
  AdPrivacy::StartRequestAdNetworkConsent();
  StartSequence(WindowShapeWatch());
}

void DeviceCallManager::OnDestroy() {
  // Only the current instance clears the pointer, after which share builds a new one.
  if (share_ == this) share_ = nullptr;
}

void DeviceCallManager::Update() { DeliverPluginMessages(); }

void DeviceCallManager::DeliverPluginMessages() {
  std::vector<std::string> messages;
  {
    std::lock_guard<std::mutex> lock(g_pluginMutex);
    // The queue is swapped out under the lock and sent after it is released, so a handler may
    // itself post a message without blocking. Such a message waits for the next delivery.
    messages.swap(PluginQueue());
  }
  for (const auto& m : messages) engine::Send(node(), m);
}

void DeviceCallManager::PrintLog(const std::string& data) { device_->PrintLog(data); }

bool DeviceCallManager::RewardVideosAllowed() const {
  // status is still null while share is setting up, hence the test before its use.
  return AdPrivacy::IsInitialized() && status && status->hasRewardAd();
}

void DeviceCallManager::LoadAdReward() {
  if (RewardVideosAllowed()) device_->LoadRewardAd(0);
}

bool DeviceCallManager::isRewardAdAvaialble() { return RewardVideosAllowed() && device_->isRewardAdAvailable(0); }

void DeviceCallManager::ShowRewardAd() {
  if (RewardVideosAllowed()) device_->PlayRewardAd(0);
}

void DeviceCallManager::OpenStoreReview() { device_->OpenStoreReview(); }
void DeviceCallManager::OpenOtherGameLink(const std::string& linkAddress) { device_->OpenOtherGameLink(linkAddress); }
void DeviceCallManager::OpenAllOtherGameLinks() { device_->OpenAllOtherGameLinks(); }

void DeviceCallManager::CompletedViewAd() {
  if (adReward) RewardAdFeedBack("GetReward");
}
void DeviceCallManager::FailToCompletedViewAd() {
  if (adReward) RewardAdFeedBack("CanNotGetReward");
}
void DeviceCallManager::NoRewardAdCanPlay() {
  if (adReward) RewardAdFeedBack("NoReward");
}

void DeviceCallManager::RewardAdFeedBack(const std::string& functionName) {
  // A menu that was hidden or left meanwhile loses the outcome.
  engine::Node* target = adReward.get();
  if (target && target->activeInHierarchy()) engine::Send(target, functionName);
}

namespace {
// The window set by the app (or a test), else the engine's own window when there is one.
WindowShape::Environment WatchedWindow() {
  if (Window().wired()) return Window();
  return WindowShape::GraphicsEnvironment();
}
}  // namespace

bool DeviceCallManager::WindowShapeIsUnsupported() const {
  const auto w = WatchedWindow();
  // A window that cannot be queried counts as supported and is left alone.
  if (!w.wired()) return false;
  return WindowShape::IsUnsupported(w.hasMouse(), w.isFullScreen(), w.mainCameraAspect(), w.displayHeight(), maxHeight);
}

void DeviceCallManager::CorrectWindowShape() {
  const auto w = WatchedWindow();
  // Checked afresh, because the watch waits between noticing the shape and calling this, and the
  // player may have gone full screen meanwhile.
  if (!w.wired() || w.isFullScreen()) return;
  const int display = w.displayHeight();
  if (display <= 200) return;  // the display could not be measured
  // Kept in the member because the next WindowShapeIsUnsupported check compares against it.
  maxHeight = WindowShape::MaxHeightFor(display);
  auto& prefs = engine::Os::Get().preferences();
  // Written and flushed only while the stored value is not 1, so later corrections skip the write.
  if (prefs.GetInt("InitialResetResolution") != 1) {
    prefs.SetInt("InitialResetResolution", 1);
    prefs.Flush();
  }
  const WindowShape::Size size = WindowShape::CorrectedSize(maxHeight, w.windowHeight());
  w.setWindowed(size.width, size.height);
}

engine::Sequence DeviceCallManager::WindowShapeWatch() {
  // Real seconds: a game paused by a time scale of 0 still keeps its window in shape.
  co_await engine::WaitUnscaledSeconds(1.0);
  for (;;) {
    // A good shape is looked at again after 1 second. A bad one is corrected 1.5 seconds after it
    // is noticed, and the next look follows 3 + 1 = 4 seconds later.
    if (WindowShapeIsUnsupported()) {
      co_await engine::WaitUnscaledSeconds(1.5);
      CorrectWindowShape();
      co_await engine::WaitUnscaledSeconds(3.0);
    }
    co_await engine::WaitUnscaledSeconds(1.0);
  }
}

void DeviceCallManager::OnApplicationPause(bool paused) { DeviceSettings::OnPause(paused); }
void DeviceCallManager::OnApplicationQuit() { DeviceSettings::OnQuit(); }
