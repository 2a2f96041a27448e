/*
 * Keeps the growing screen's counters, room flags and exit time in the preferences. Counters and
 * flags pass through one IntegrityGuard, while the exit time is a plain string of UTC text.
 * SaveExitTime and LoadExitTime work as a pair: the second turns the gap since the first into
 * timeDifferent, which the menu spends and sets back to 0.
 */
#include "growing/GrowingManager.h"

#include <cmath>
#include <limits>

#include "engine/os/DateTime.h"
#include "engine/os/Log.h"
#include "engine/os/Os.h"

// Made on first use, so a load or save that comes before Awake works too.
IntegrityGuard& GrowingManager::guard() {
  if (!guard_) {
    guard_ = std::make_unique<IntegrityGuard>("GrowingManager");
    hashcode = guard_->hashcode();
  }
  return *guard_;
}

void GrowingManager::Awake() { guard(); }

void GrowingManager::Start() { LoadCounters(); }

void GrowingManager::LoadCounters() {
  hurryCount_ = LoadValue(kHurryCountKey);
  addMassCount_ = LoadValue(kAddMassCountKey);
  // A counter can only grow; a negative one was edited.
  if (hurryCount_ < 0) hurryCount_ = 0;
  if (addMassCount_ < 0) addMassCount_ = 0;
}

void GrowingManager::SetHurryCount(std::int32_t value) {
  hurryCount_ = value;
  SaveValue(kHurryCountKey, value, true);
}

void GrowingManager::SetAddMassCount(std::int32_t value) {
  addMassCount_ = value;
  SaveValue(kAddMassCountKey, value, true);
}

void GrowingManager::SaveValue(std::string_view valueName, std::int32_t number, bool isImmediatelyWrite) {
  guard().SaveValue(valueName, number, isImmediatelyWrite);
}

std::int32_t GrowingManager::LoadValue(std::string_view valueName) { return guard().LoadValue(valueName); }

void GrowingManager::UnlockPlanetRoom(int index) { SaveValue(RoomKey(index), kRoomOpenMarker, true); }

bool GrowingManager::IsPlanetRoomOpen(int index) {
  // The first room is open with nothing stored for it.
  if (index == 0) return true;
  return LoadValue(RoomKey(index)) == kRoomOpenMarker;
}

void GrowingManager::SaveExitTime() {
  auto& prefs = engine::Os::Get().preferences();
  prefs.SetString(kExitTimeKey, engine::Os::Get().clock().UtcNowText());
  if (!prefs.Flush()) engine::LogWarning("GrowingManager: the exit time could not be stored");
}

void GrowingManager::LoadExitTime() {
  // Cleared first, so that each early return below credits nothing.
  timeDifferent = 0;
  auto& prefs = engine::Os::Get().preferences();
  if (!prefs.HasKey(kExitTimeKey)) return;
  const std::string text = prefs.GetString(kExitTimeKey);
  const auto exit = engine::DateTime::Parse(text);
  if (!exit) {
    engine::LogWarning("GrowingManager: unreadable exit time \"" + text + "\"; no time credited");
    return;
  }
  const double seconds = engine::Os::Get().clock().UtcNow().SecondsSince(*exit);
  if (seconds < 0) {
    // The device clock was turned back: nothing is credited (and nothing taken).
    engine::LogWarning("GrowingManager: the exit time lies in the future; no time credited");
    return;
  }
  // Part seconds are dropped: 12.9 becomes 12. The limit is tested before the cast, because
  // converting a double too large for the integer type is undefined.
  const double whole = std::floor(seconds);
  timeDifferent = whole >= std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                    : static_cast<std::int32_t>(whole);
}

void GrowingManager::DeleteSavedPreference() {
  auto& prefs = engine::Os::Get().preferences();
  // Removes all preferences, not only the keys of this class. The counters in memory keep their
  // values until LoadCounters runs.
  prefs.DeleteAll();
  prefs.Flush();
}
