/*
 * Keeps the saved point balances and turns elapsed time into AP. Time gathers in APTimeCounting
 * from two sources, one second per tick while the game runs and the clock difference after a pause
 * or restart, and the next tick turns whole intervals into points. The AP level sets both the rate
 * and the ceiling, so ConfigLevel has to follow a change of level. Amounts go to storage through
 * guard_, which share() must create before LoadData; regenerated AP is written by SaveData, on
 * pause or quit.
 */
#include "economy/CoinManager.h"

#include <cmath>
#include <limits>

#include "engine/Node.h"
#include "engine/World.h"
#include "engine/os/Log.h"
#include "engine/os/Os.h"

namespace {
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
// No real level comes near this; it keeps the ceiling and the prices inside 32 bits.
constexpr std::int32_t kMaxApLevel = 100000;

// Callers add in 64 bits and clamp here, so a full balance stays put: 2147483647 + 1 gives
// 2147483647 instead of overflowing.
std::int32_t Saturate(std::int64_t v) {
  return static_cast<std::int32_t>(v > kIntMax ? kIntMax : (v < kIntMin ? kIntMin : v));
}
}  // namespace

CoinManager* CoinManager::share() {
  if (!share_) {
    engine::Node* node = engine::World::Current().CreateNode("CoinManager");
    node->SetPersistent(true);
    share_ = node->AddComponent<CoinManager>();
    share_->guard_ = std::make_unique<IntegrityGuard>("CoinManager");
    share_->hashcode = share_->guard_->hashcode();
    share_->LoadData();
  }
  return share_;
}

void CoinManager::OnDestroy() {
  if (share_ == this) share_ = nullptr;
}

void CoinManager::ConfigLevel() {
  // Level 0 gives 6 points an hour and a ceiling of 20, level 1 gives 7 and 30. For a level of 0
  // or more the rate is at least 6, so RegenerationTick does not divide by zero.
  apPerHour = apLevel + 6;
  ConfigGetMaxAP();
}

void CoinManager::LoadData() {
  auto& prefs = engine::Os::Get().preferences();
  AP = LoadValue("AP_Value");
  GP = LoadValue("GP_Value");
  if (prefs.GetInt("InitializeGameCoin") != kInitializedMarker) {
    // A balance that is already there is kept; the grant replaces a zero.
    if (AP == 0) AP = kStartAP;
    if (GP == 0) GP = kStartGP;
    prefs.SetInt("InitializeGameCoin", kInitializedMarker);
    // The grant is stored with the marker, so that a crash before the first pause cannot
    // leave the marker without the points it stands for.
    SaveValue("AP_Value", AP, false);
    SaveValue("GP_Value", GP, false);
    prefs.Flush();
  }
  APTimeCounting = LoadValue("APTimeCounting");
  apLevel = LoadValue("AP_LEVEL");
  if (apLevel < 0 || apLevel > kMaxApLevel) {
    engine::LogWarning("Stored AP level " + std::to_string(apLevel) + " is out of range; using 0");
    apLevel = 0;
  }
  ConfigLevel();
  // Adds the time away to the count loaded above, so it must come after APTimeCounting is read.
  LoadExitTime();
  // The regeneration loop starts with the component (Start), on the next frame.
}

void CoinManager::Start() {
  if (loopStarted_) return;
  loopStarted_ = true;
  StartSequence(RegenerationLoop());
}

engine::Sequence CoinManager::RegenerationLoop() {
  for (;;) {
    co_await engine::WaitSeconds(1.0);
    RegenerationTick();
  }
}

void CoinManager::RegenerationTick() {
  // While paused the time away is credited from the clock on resume; ticking too would count it twice.
  if (isApplactionPause) return;
  APTimeCounting = Saturate(static_cast<std::int64_t>(APTimeCounting) + 1);
  const float interval = 3600.0f / static_cast<float>(apPerHour);
  const float n = std::floor(static_cast<float>(APTimeCounting) / interval);
  if (n > 0) {
    AP = Saturate(static_cast<std::int64_t>(AP) + static_cast<std::int64_t>(n));
    // Takes away the whole intervals used and keeps the rest: at level 0 an interval is 600
    // seconds, so a count of 1300 gives 2 points and leaves 100.
    APTimeCounting = Saturate(static_cast<std::int64_t>(APTimeCounting) -
                              static_cast<std::int64_t>(std::floor(interval * n)));
    if (AP > maxAP) AP = maxAP;
  }
}

void CoinManager::SaveData() {
  SaveValue("AP_Value", AP, false);
  SaveValue("GP_Value", GP, false);
  SaveExitTime();
  engine::Os::Get().preferences().Flush();
}

void CoinManager::SaveExitTime() {
  engine::Os::Get().preferences().SetString("CoinManagerExitTime", engine::Os::Get().clock().UtcNowText());
  SaveValue("APTimeCounting", APTimeCounting, false);
}

void CoinManager::LoadExitTime() {
  auto& os = engine::Os::Get();
  const auto exit = engine::DateTime::Parse(os.preferences().GetString("CoinManagerExitTime"));
  if (!exit) {
    APTimeCounting = 0;
    return;
  }
  const double away = os.clock().UtcNow().SecondsSince(*exit);
  const auto seconds = static_cast<std::int64_t>(std::trunc(away));
  APTimeCounting = Saturate(static_cast<std::int64_t>(APTimeCounting) + seconds);
}

std::int32_t CoinManager::AddGP(std::int32_t amount) {
  GP = Saturate(static_cast<std::int64_t>(GP) + amount);
  SaveValue("GP_Value", GP, true);
  return amount;
}

std::int32_t CoinManager::GetRequiredGPforAPLevelUpgrade() const {
  const std::int64_t l = apLevel;
  // Equals 50 * (l + 1)^2: 50 at level 0, 200 at level 1, 450 at level 2. From level 6553 on the
  // result is capped at the 32-bit maximum.
  return Saturate((l * 50 + 100) * l + 50);
}

void CoinManager::IncreaseAPLevel() {
  if (apLevel < kMaxApLevel) apLevel += 1;
  ConfigLevel();
  SaveValue("AP_LEVEL", apLevel, true);
}

void CoinManager::ConfigGetMaxAP() { maxAP = apLevel * 10 + 20; }

void CoinManager::OnApplicationPause(bool paused) {
  if (paused) {
    isApplactionPause = true;
    SaveData();
  } else if (isApplactionPause) {
    // A resume with no pause before it is ignored, as it would add the time since the last saved
    // exit a second time.
    isApplactionPause = false;
    LoadExitTime();
  }
}

void CoinManager::OnApplicationQuit() { SaveData(); }

void CoinManager::SaveValue(std::string_view valueName, std::int32_t number, bool isImmediatelyWrite) {
  guard_->SaveValue(valueName, number, isImmediatelyWrite);
}

std::int32_t CoinManager::LoadValue(std::string_view valueName) { return guard_->LoadValue(valueName); }
