#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/IntegrityGuard.h"
#include "engine/Component.h"

// The two point currencies: AP, which regenerates over real time (also while the game is
// closed) up to a ceiling that grows with the AP level, and GP, which is earned. One per run,
// on a node that survives screen loads.
class CoinManager : public engine::Component {
 public:
  // The first-run grant: a full AP bar at level 0 and enough GP for a first AP level or belt.
  static constexpr std::int32_t kStartAP = 20;
  static constexpr std::int32_t kStartGP = 200;
  static constexpr std::int32_t kInitializedMarker = 2020;

  // The single instance, made on first use (a persistent node "CoinManager" in the current
  // world); its amounts are loaded at once.
  static CoinManager* share();
  static CoinManager* Setup() { return share(); }
  static CoinManager* shareIfExists() { return share_; }

  void LoadData();
  void SaveData();
  void SaveExitTime();
  void LoadExitTime();
  std::int32_t AddGP(std::int32_t amount);
  std::int32_t GetRequiredGPforAPLevelUpgrade() const;
  void IncreaseAPLevel();
  void ConfigGetMaxAP();

  void SaveValue(std::string_view valueName, std::int32_t number, bool isImmediatelyWrite);
  std::int32_t LoadValue(std::string_view valueName);

  // One step of the regeneration loop (run once a second of scaled time).
  void RegenerationTick();

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  std::int32_t hashcode = 0;
  std::int32_t apLevel = 0;
  std::int32_t apPerHour = 6;
  std::int32_t maxAP = 20;
  std::int32_t AP = 0;
  std::int32_t GP = 0;
  bool isApplactionPause = false;
  std::int32_t APTimeCounting = 0;

 private:
  engine::Sequence RegenerationLoop();
  void ConfigLevel();

  static inline CoinManager* share_ = nullptr;
  std::unique_ptr<IntegrityGuard> guard_;
  bool loopStarted_ = false;
};
