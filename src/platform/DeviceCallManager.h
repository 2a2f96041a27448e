#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "platform/DeviceInterface.h"
#include "platform/WindowShape.h"

class StateManager;

// The one place where the game talks to the Android-side plug-in: rewarded videos, store
// pages and the device settings made at start; it also keeps a desktop window in portrait
// shape. A process-wide singleton on the node "DeviceCall Manager", which survives screen loads.
class DeviceCallManager : public engine::Component {
 public:
  static constexpr const char* kNodeName = "DeviceCall Manager";

  static DeviceCallManager* share();
  static DeviceCallManager* Setup() { return share(); }
  static DeviceCallManager* shareIfExists() { return share_; }

  // Tests: the implementation made for the next singleton (empty: the platform's).
  using DeviceFactory = std::function<std::unique_ptr<DeviceInterface>()>;
  static void SetDeviceFactory(DeviceFactory factory);
  // The window the shape watch looks after. Unset, it is the engine's window when there is a
  // real one (see WindowShape::GraphicsEnvironment); headless runs are left alone.
  static void SetWindowEnvironment(WindowShape::Environment environment);

  // The plug-in's answers arrive on its own thread: they are queued here and delivered to the
  // node as named messages on the main thread, before the next update.
  static void PostFromPlugin(const std::string& message);

  void PrintLog(const std::string& data);
  void LoadAdReward();
  bool isRewardAdAvaialble();
  void ShowRewardAd();
  void OpenStoreReview();
  void OpenOtherGameLink(const std::string& linkAddress);
  void OpenAllOtherGameLinks();

  // Handlers of the plug-in's messages (their text argument carries nothing the game uses).
  void CompletedViewAd();
  void FailToCompletedViewAd();
  void NoRewardAdCanPlay();
  void RewardAdFeedBack(const std::string& functionName);

  // One look of the window-shape watch, and the correction it applies.
  bool WindowShapeIsUnsupported() const;
  void CorrectWindowShape();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  DeviceInterface* device() const { return device_.get(); }
  StateManager* status = nullptr;
  engine::Handle<engine::Node> adReward;
  // Starts at the tallest window allowed, so that a 9:16 window on a display up to that
  // height is left alone.
  int maxHeight = WindowShape::kTallestWindow;

 private:
  bool RewardVideosAllowed() const;
  engine::Sequence WindowShapeWatch();
  void DeliverPluginMessages();

  static inline DeviceCallManager* share_ = nullptr;
  std::unique_ptr<DeviceInterface> device_;
};
