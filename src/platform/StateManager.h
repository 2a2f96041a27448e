#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/IntegrityGuard.h"
#include "engine/Component.h"

// The player's settings that outlive a run: language, sound, the stored music setting and
// whether rewarded videos are offered. One per run, on a node that survives screen loads.
class StateManager : public engine::Component {
 public:
  // The marker stored under "HasRewardAd" when rewarded videos are offered.
  static constexpr std::int32_t kRewardAdMarker = 7391;

  // The single instance, made on first use (a persistent node "StateManager" in the current
  // world) and initialised at once.
  static StateManager* share();
  static StateManager* Setup() { return share(); }
  // The instance if it exists, without making one.
  static StateManager* shareIfExists() { return share_; }

  void Initial();
  void LoadLanguage();
  void SelectLanguage(int number);
  void SaveGameLanguage(int number);
  void InitialLoadValue();

  bool IsSoundOn() const { return _isSoundOn; }
  void SetIsSoundOn(bool on);
  bool IsMusicOn() const { return _isMusicOn; }
  void SetIsMusicOn(bool on);
  bool hasRewardAd() const { return _hasRewardAd; }
  void SetHasRewardAd(bool offered);

  void SaveValue(std::string_view valueName, std::int32_t number, bool isImmediatelyWrite);
  std::int32_t LoadValue(std::string_view valueName);

  void OnDestroy() override;

  std::int32_t language = 0;
  std::int32_t hashcode = 0;

 private:
  static inline StateManager* share_ = nullptr;
  std::unique_ptr<IntegrityGuard> guard_;
  bool _isSoundOn = true;
  bool _isMusicOn = true;
  bool _hasRewardAd = false;
};
