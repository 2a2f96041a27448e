#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"
#include "model/SolarIndex.h"
#include "model/SolarParameter.h"

class SolarSystem;

// The numbered solar-system slots of the player: the current slot number (kept in the
// preference "CurrentSolarIndex"), its record and the slot-order record.
//
// Building a live system from a record, saving a live system (LoadSolarSystem,
// SaveSolarSystem, ManualSaveSolar) and the auto-save on pause and quit belong to the
// simulation; they build on SaveSolarParameter and the members below.
class SolarManager : public engine::Component {
 public:
  static inline SolarManager* share = nullptr;
  static inline const std::string baseFilename = "SolorSystem-";
  static inline const std::string orderFileName = "SolarOrder";
  static inline std::shared_ptr<GameDefine::SolarIndex> solarOrderIndex;
  static inline bool isInitial = false;
  static inline int _currentIndex = 0;

  std::shared_ptr<GameDefine::SolarParameter> currentSolarParameter;
  SolarSystem* currentSolar = nullptr;  // set by the screen that built it
  bool disableAutoSave = false;
  bool isApplactionPause = false;

  // Registers as share and loads the current slot's record.
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  static int currentIndex();
  // Remembers the slot and stores it at once; a negative value is ignored.
  static void currentIndex(int value);

  static std::string Filename(int index);
  static bool IsSolarFileExist(int index);
  static std::shared_ptr<GameDefine::SolarParameter> LoadSolarParameter(int index);
  void LoadCurrentSolarParameter();

  // Writes a system record to slot index (-1: the current slot) and records the slot in the
  // order file. False when a write failed (logged); the order is then left as it was.
  static bool SaveSolarParameter(const std::shared_ptr<GameDefine::SolarParameter>& parameter, int index = -1);

  static void LoadSolarOrderIndex();
  // Appends the slot (-1: the current one) to the order record and writes it, once per slot.
  static bool SaveSolarOrderIndex(int index = -1);

  // Forgets the class-wide state, as a new run of the app would (tests).
  static void ResetRun();
};
