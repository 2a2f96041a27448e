#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/IntegrityGuard.h"
#include "engine/Component.h"

// Keeps what the growing screen stores in the preferences: the two usage counters and the room
// unlock flags (guarded integers, written at once) and the time the player last left, from
// which the time away is credited.
class GrowingManager : public engine::Component {
 public:
  // Stored under "PlanetRoom-<index>" for an unlocked room.
  static constexpr std::int32_t kRoomOpenMarker = 6271;
  static constexpr const char* kHurryCountKey = "HurryCount";
  static constexpr const char* kAddMassCountKey = "AddMassCount";
  static constexpr const char* kRoomKeyPrefix = "PlanetRoom-";
  static constexpr const char* kExitTimeKey = "GrowingManagerExitTime";

  std::int32_t hashcode = 0;
  // Seconds of time away still to credit; 0 once credited.
  std::int32_t timeDifferent = 0;

  void Awake() override;  // derives the per-device seed
  void Start() override;  // reads the counters

  void LoadCounters();
  std::int32_t HurryCount() const { return hurryCount_; }
  std::int32_t AddMassCount() const { return addMassCount_; }
  // Each setter stores its own counter at once.
  void SetHurryCount(std::int32_t value);
  void SetAddMassCount(std::int32_t value);

  void SaveValue(std::string_view valueName, std::int32_t number, bool isImmediatelyWrite);
  std::int32_t LoadValue(std::string_view valueName);

  void UnlockPlanetRoom(int index);
  bool IsPlanetRoomOpen(int index);

  void SaveExitTime();
  // timeDifferent = whole seconds from the stored exit time to now; 0 when there is none, it
  // does not read, or the clock went back.
  void LoadExitTime();
  void DeleteSavedPreference();

  static std::string RoomKey(int index) { return kRoomKeyPrefix + std::to_string(index); }

 private:
  IntegrityGuard& guard();
  std::unique_ptr<IntegrityGuard> guard_;
  std::int32_t hurryCount_ = 0;
  std::int32_t addMassCount_ = 0;
};
