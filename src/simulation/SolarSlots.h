#pragma once
#include <memory>

#include "engine/Component.h"
#include "model/SolarParameter.h"

class SolarSystem;

// The slot operations that need a live system: building one from a slot record, writing one
// back, and the auto-save of the current system when the app is paused or quits. Sits beside the
// screen's SolarManager (its disableAutoSave decides) and works through SolarManager::share.
class SolarSlots : public engine::Component {
 public:
  // A live system from the record (Creator::share makes it); an absent record gives an empty
  // shell without any of the start-up messages.
  static SolarSystem* LoadSolarSystem(const std::shared_ptr<GameDefine::SolarParameter>& parameter);
  // The record of a live system: the live records themselves, in list order, each orbit's
  // revolution settled.
  static std::shared_ptr<GameDefine::SolarParameter> CollectParameter(const SolarSystem& solar);
  // Writes the system to slot index (-1: the current slot) and notes the slot in the order file.
  static bool SaveSolarSystem(const SolarSystem* solar, int index = -1);
  // Saves SolarManager::share->currentSolar to the current slot, if there is one.
  static bool ManualSaveSolar();

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};
